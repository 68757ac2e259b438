// Cost of importing a pool of 700 questions (ten subelements of seven
// groups of ten), made up by the benchmark itself: as text (goal: under
// 200 ms) and as a Word document (goal: under 300 ms). Each import reads
// and checks the pool, writes the bank and the index, checks the bank and
// renames both into place.
//
//   make bench && build-bench/pool_import_bench
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "bench_files.h"
#include "exam/core/pool_import.h"
#include "support/word_fixture.h"

namespace velmora {
namespace {

std::filesystem::path BenchDir() {
  return bench::BenchDir("pool");
}

// The pool's lines, the same for both forms.
std::vector<std::string> PoolLines() {
  std::vector<std::string> lines = {"A made-up pool for timing the importer", ""};
  for (int s = 0; s < 10; ++s) {
    const std::string sub = "T" + std::to_string(s);
    lines.push_back("SUBELEMENT " + sub + " \xE2\x80\x93 TOPIC " + std::to_string(s) +
                    " \xE2\x80\x93 [7 Exam Questions \xE2\x80\x93 7 Groups]");
    for (char g = 'A'; g < 'H'; ++g) {
      const std::string group = sub + g;
      lines.push_back(group + " \xE2\x80\x93 Made-up group " + group);
      for (int q = 1; q <= 10; ++q) {
        const std::string id = group + (q < 10 ? "0" : "") + std::to_string(q);
        lines.push_back(id + " (" + std::string(1, static_cast<char>('A' + q % 4)) + ") [97." +
                        std::to_string(q) + "]");
        lines.push_back(
            "Which of these statements about the \xE2\x80\x9Cstation set-up\xE2\x80\x9D"
            " in question " +
            id +
            " holds under the practice rules, as the operator"
            " of the station would read them on a quiet day?");
        lines.push_back("A. The first choice, which is written out to a plausible length");
        lines.push_back("B. The second choice, written out to about the same length");
        lines.push_back(
            "C. The third choice\xE2\x80\x94"
            "also of a similar, plausible length");
        lines.push_back("D. The fourth choice, the last of the four that a question offers");
        lines.push_back("~~");
        lines.push_back("");
      }
    }
  }
  return lines;
}

std::string TextPool() {
  static const std::string path = [] {
    std::filesystem::create_directories(BenchDir());
    const std::string file = (BenchDir() / "pool.txt").string();
    std::ofstream out(file, std::ios::binary);
    for (const std::string& line : PoolLines()) out << line << "\r\n";
    return file;
  }();
  return path;
}

// Every paragraph split into three runs, as an edited document has them.
std::string WordPool() {
  static const std::string path = [] {
    std::filesystem::create_directories(BenchDir());
    std::string body;
    for (const std::string& line : PoolLines()) {
      const std::size_t third = line.size() / 3;
      body += testing::WordParagraph(testing::WordRun(line.substr(0, third)) +
                                     testing::WordRun(line.substr(third, third)) +
                                     testing::WordRun(line.substr(2 * third)));
    }
    const std::string file = (BenchDir() / "pool.docx").string();
    testing::WriteWordDocument(file, body);
    return file;
  }();
  return path;
}

void Import(benchmark::State& state, const std::string& pool) {
  const std::string out = (BenchDir() / "out").string();
  std::filesystem::create_directories(out);
  for (auto _ : state) {
    const PoolImport imported = ImportPool(pool, out);
    if (!imported.done || imported.elements.at(0).questions != 700)
      state.SkipWithError(("import failed: " + imported.error.message).c_str());
  }
}

void ImportTextPool(benchmark::State& state) {
  Import(state, TextPool());
}
BENCHMARK(ImportTextPool)->Unit(benchmark::kMillisecond);

void ImportWordPool(benchmark::State& state) {
  Import(state, WordPool());
}
BENCHMARK(ImportWordPool)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmora

int main(int argc, char** argv) {
  return velmora::bench::RunBenchmarks(argc, argv, velmora::BenchDir());
}
