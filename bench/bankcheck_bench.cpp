// Cost of checking a bank. The checker reads a bank once, so the time grows
// with its size alone: banks of 5,000, 10,000 and 20,000 questions should
// take about 1, 2 and 4 times as long, and a bank whose every line is a
// problem only as long as its reading (all but the first 100 are counted).
//
//   make bench && build-bench/bankcheck_bench
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "exam/bank_check.h"

namespace velmora {
namespace {

std::filesystem::path BenchDir() {
  return std::filesystem::temp_directory_path() /
         ("velmora-bankcheck-bench-" + std::to_string(::getpid()));
}

std::string WriteBench(const std::string& name, const std::string& text) {
  const auto dir = BenchDir();
  std::filesystem::create_directories(dir);
  const auto file = dir / name;
  std::ofstream(file, std::ios::binary) << text;
  return file.string();
}

// Questions 1 to n, numbered up to 16 bits, shaped like the shipped ones.
std::string CleanBank(int questions) {
  std::string text = "A bank for timing the checker\r\n";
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

void CheckCleanBank(benchmark::State& state) {
  const int questions = static_cast<int>(state.range(0));
  const std::string bank = WriteBench("CLEAN" + std::to_string(questions) + ".QST",
                                      CleanBank(questions));
  for (auto _ : state) {
    const BankCheck check = CheckBank(bank);
    if (check.questions != questions || check.problemCount != 0)
      state.SkipWithError("the bank did not check clean");
  }
  state.SetBytesProcessed(state.iterations() *
                          static_cast<std::int64_t>(std::filesystem::file_size(bank)));
}
BENCHMARK(CheckCleanBank)->Arg(5000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);

// One question, then a million lines the test never shows.
void CheckJunkBank(benchmark::State& state) {
  std::string text = "!1 One?\r\nA. a\r\n#:A\r\n@T-1\r\n";
  for (int i = 0; i < 1000000; ++i) text += "junk line " + std::to_string(i) + "\r\n";
  const std::string bank = WriteBench("JUNK.QST", text);
  for (auto _ : state) {
    const BankCheck check = CheckBank(bank);
    if (check.problemCount != 1000000) state.SkipWithError("not every junk line was counted");
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(CheckJunkBank)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmora

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ignored;
  std::filesystem::remove_all(velmora::BenchDir(), ignored);
  return 0;
}
