// Cost of checking a bank. The checker reads a bank once, so the time grows
// with its size alone: banks of 5,000, 10,000 and 20,000 questions should
// take about 1, 2 and 4 times as long, and a bank whose every line is a
// problem only as long as its reading (all but the first 100 are counted).
//
//   make bench && build-bench/bankcheck_bench
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "bench_files.h"
#include "exam/core/bank_check.h"

namespace velmora {
namespace {

std::filesystem::path BenchDir() {
  return bench::BenchDir("bankcheck");
}

std::string WriteBench(const std::string& name, const std::string& text) {
  const auto dir = BenchDir();
  std::filesystem::create_directories(dir);
  const auto file = dir / name;
  std::ofstream(file, std::ios::binary) << text;
  return file.string();
}

void CheckCleanBank(benchmark::State& state) {
  const int questions = static_cast<int>(state.range(0));
  const std::string bank =
      WriteBench("CLEAN" + std::to_string(questions) + ".QST",
                 bench::MadeUpBank(questions, "A bank for timing the checker\r\n"));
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
  return velmora::bench::RunBenchmarks(argc, argv, velmora::BenchDir());
}
