// Cost of one question lookup, and of a whole test. A lookup from the first
// line (FindQuestion) costs the bank up to the question, so question 2,000
// of a bank of 2,000 is the slowest and should take well under 10 ms; a test
// asks every question in turn through a cursor that remembers where the
// headers are, so a whole test of 8,000 questions should take under 50 ms
// (from the first line each time, it would cost the square).
//
//   cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DVELMORA_BENCH=ON
//   cmake --build build-bench --target exam_lookup_bench && build-bench/exam_lookup_bench
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "bench_files.h"
#include "exam/core/bank_cursor.h"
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

std::string BankOf(int questions) {
  const std::string text = bench::MadeUpBank(
      questions, "A bank for timing lookups\r\nEvery block looks like a real one.\r\n");
  const auto dir = BenchDir();
  std::filesystem::create_directories(dir);
  const auto file = dir / ("BENCH" + std::to_string(questions) + ".QST");
  std::ofstream(file, std::ios::binary) << text;
  return file.string();
}

std::string BenchBankPath() {
  static const std::string path = BankOf(kQuestions);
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

// Every question of the bank in turn, as a test that is never stopped asks
// them, then the one past the end that ends it.
void WholeTest(benchmark::State& state) {
  const int questions = static_cast<int>(state.range(0));
  const std::string bank = BankOf(questions);
  QuestionBlock block;
  std::string answer;
  for (auto _ : state) {
    BankCursor cursor;
    for (int n = 1; n <= questions; ++n)
      if (!FindQuestionFrom(cursor, bank, n, block, answer)) state.SkipWithError("not found");
    if (FindQuestionFrom(cursor, bank, questions + 1, block, answer))
      state.SkipWithError("found past the end");
  }
}
BENCHMARK(WholeTest)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);

// The same test read from the first line for every question.
void WholeTestFromTheFirstLine(benchmark::State& state) {
  const int questions = static_cast<int>(state.range(0));
  const std::string bank = BankOf(questions);
  QuestionBlock block;
  std::string answer;
  for (auto _ : state)
    for (int n = 1; n <= questions; ++n)
      if (!FindQuestion(bank, n, block, answer)) state.SkipWithError("not found");
}
BENCHMARK(WholeTestFromTheFirstLine)->Arg(2000)->Unit(benchmark::kMillisecond);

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
