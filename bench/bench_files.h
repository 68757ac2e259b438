// What the benchmarks that work on files share: a temporary directory of
// their own, removed when they have run.
#pragma once

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace velmora::bench {

// The directory, for this run of the benchmark named.
inline std::filesystem::path BenchDir(const std::string& name) {
  return std::filesystem::temp_directory_path() /
         ("velmora-" + name + "-bench-" + std::to_string(::getpid()));
}

// A bank of made-up questions 1 to n shaped like the shipped ones (a
// two-line question, four choices, the answer and the caption) after the
// preamble; CR LF line ends.
inline std::string MadeUpBank(int questions, const std::string& preamble) {
  std::string text = preamble;
  for (int n = 1; n <= questions; ++n) {
    const std::string id = std::to_string(n);
    text += "!" + id + ". Which of these statements about the station set-up in\r\n";
    text += "question " + id + " is true under the rules in force today?\r\n";
    text += "A. The first choice, which is written out to a plausible length\r\n";
    text += "B. The second choice, written out to about the same length\r\n";
    text += "C. The third choice, also of a similar and plausible length\r\n";
    text += "D. The fourth choice, the last of the four that a block offers\r\n";
    text += "#Answer:" + std::string(1, static_cast<char>('A' + n % 4)) + "\r\n";
    text += "@T1A-" + std::to_string(n % 100) + "\r\n";
  }
  return text;
}

// A benchmark's main: runs what the command line asks for, then removes the
// directory.
inline int RunBenchmarks(int argc, char** argv, const std::filesystem::path& dir) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
  return 0;
}

}  // namespace velmora::bench
