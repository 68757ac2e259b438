// Cost of one question lookup. The practice test reads its bank again from
// the first line for every question, so the last question of a large bank
// is the slowest; question 2,000 of a bank of 2,000 should take well under
// 10 ms.
//
//   cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DVELMORA_BENCH=ON
//   cmake --build build-bench --target exam_lookup_bench && build-bench/exam_lookup_bench
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "bench_files.h"
#include "exam/core/question_bank.h"

namespace velmora {
namespace {

constexpr int kQuestions = 2000;

// A bank of 2,000 blocks shaped like the shipped ones: a two-line question,
// four choices, the answer and the caption, after a short preamble.
std::filesystem::path BenchDir() {
  return std::filesystem::temp_directory_path() /
         ("velmora-exam-bench-" + std::to_string(::getpid()));
}

std::string BenchBankPath() {
  static const std::string path = [] {
    const std::string text = bench::MadeUpBank(
        kQuestions, "A bank for timing lookups\r\nEvery block looks like a real one.\r\n");
    const auto dir = BenchDir();
    std::filesystem::create_directories(dir);
    const auto file = dir / "BENCH.QST";
    std::ofstream(file, std::ios::binary) << text;
    return file.string();
  }();
  return path;
}

void FindLastQuestion(benchmark::State& state) {
  const std::string bank = BenchBankPath();
  QuestionBlock block;
  std::string answer;
  for (auto _ : state) {
    const bool found = FindQuestion(bank, kQuestions, block, answer);
    benchmark::DoNotOptimize(found);
    if (!found) state.SkipWithError("question 2000 not found");
  }
}
BENCHMARK(FindLastQuestion)->Unit(benchmark::kMillisecond);

void FindFirstQuestion(benchmark::State& state) {
  const std::string bank = BenchBankPath();
  QuestionBlock block;
  std::string answer;
  for (auto _ : state) benchmark::DoNotOptimize(FindQuestion(bank, 1, block, answer));
}
BENCHMARK(FindFirstQuestion)->Unit(benchmark::kMillisecond);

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
