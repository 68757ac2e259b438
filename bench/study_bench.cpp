// Costs of the history and the study logic. Goals: drawing a mock exam and
// recording an answer well under 5 ms each; progress over a pool of 2,000
// questions with 20,000 answers under 20 ms; opening an existing history
// small beside the 30 ms the program has from start to its first frame.
//
//   cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DVELMORA_BENCH=ON
//   cmake --build build-bench --target study_bench && build-bench/study_bench
//
// The history files are made in the current directory (a real disk, so that
// the figures include real syncs); run it from the directory where the
// program keeps VELMORA.DB to measure that disk.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "study/core/history_db.h"
#include "study/core/mock_exam.h"
#include "study/core/progress.h"
#include "study/core/review_missed.h"
#include "study/core/spaced_repetition.h"
#include "study_data.h"

namespace velmora {
namespace {

using bench::kNow;
using bench::MakeHistory;
using bench::MakePool;
using namespace std::chrono;
using namespace std::chrono_literals;

const PoolStructure& LargePool() {
  static const PoolStructure pool = MakePool(4, 10, 5, 40);  // 2,000 questions, 50 groups
  return pool;
}
const std::vector<AnswerRow>& LargeHistory() {
  static const std::vector<AnswerRow> history = MakeHistory(LargePool(), 20'000);
  return history;
}

std::string BenchPath(const std::string& name) {
  return "velmora-study-bench-" + std::to_string(::getpid()) + "-" + name;
}

void RemoveHistory(const std::string& path) {
  for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path + suffix);
}

void DrawExam(benchmark::State& state) {
  const PoolStructure pool = MakePool(4, 10, 5, 12);  // a pool of 600, exam of 50
  std::mt19937 random(1);
  for (auto _ : state) {
    MockExam exam = DrawMockExam(pool, random);
    benchmark::DoNotOptimize(exam);
  }
}
BENCHMARK(DrawExam)->Unit(benchmark::kMicrosecond);

// One answer row committed; arg 1 is synchronous NORMAL (what the program
// uses), 2 is FULL (a sync of the log at every commit), for comparison.
void RecordOneAnswer(benchmark::State& state) {
  const std::string path = BenchPath("record.db");
  RemoveHistory(path);
  {
    HistoryOpenResult open = OpenHistory(path, kNow);
    if (state.range(0) == 2)
      sqlite3_exec(open.db.handle, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
    AnswerRow row = LargeHistory()[0];
    for (auto _ : state) {
      row.at += 1s;
      if (!RecordAnswer(open.db, row)) state.SkipWithError(open.db.lastError.c_str());
    }
  }
  RemoveHistory(path);
}
BENCHMARK(RecordOneAnswer)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void Progress(benchmark::State& state) {
  const auto& pool = LargePool();
  const auto& history = LargeHistory();
  for (auto _ : state) {
    PoolProgress progress = ComputeProgress(pool, history);
    benchmark::DoNotOptimize(progress);
  }
}
BENCHMARK(Progress)->Unit(benchmark::kMillisecond);

void ChooseTenStudyQuestions(benchmark::State& state) {
  std::vector<std::string> ids;
  for (const auto& sub : LargePool().subelements)
    for (const auto& group : sub.groups)
      ids.insert(ids.end(), group.questions.begin(), group.questions.end());
  for (auto _ : state) {
    auto chosen = ChooseStudyQuestions(LargeHistory(), ids, {kNow, -4h}, 10, 400);
    auto missed = ReviewMissedQuestions(LargeHistory(), ids);
    benchmark::DoNotOptimize(chosen);
    benchmark::DoNotOptimize(missed);
  }
}
BENCHMARK(ChooseTenStudyQuestions)->Unit(benchmark::kMillisecond);

// A history with 20,000 answers on disk, made once.
const std::string& LargeHistoryFile() {
  static const std::string path = [] {
    const std::string p = BenchPath("large.db");
    RemoveHistory(p);
    HistoryOpenResult open = OpenHistory(p, kNow);
    for (const AnswerRow& row : LargeHistory())
      if (!RecordAnswer(open.db, row)) break;
    return p;
  }();
  return path;
}

void OpenExistingHistory(benchmark::State& state) {
  const std::string& path = LargeHistoryFile();
  for (auto _ : state) {
    HistoryOpenResult open = OpenHistory(path, kNow);
    if (open.status != HistoryStatus::Opened) state.SkipWithError(open.notice.c_str());
    benchmark::DoNotOptimize(open);
  }
}
BENCHMARK(OpenExistingHistory)->Unit(benchmark::kMillisecond);

void LoadTwentyThousandAnswers(benchmark::State& state) {
  HistoryOpenResult open = OpenHistory(LargeHistoryFile(), kNow);
  for (auto _ : state) {
    auto rows = LoadAnswers(open.db, "Super Ham");
    if (!rows || rows->size() != 20'000) state.SkipWithError("not all answers loaded");
    benchmark::DoNotOptimize(rows);
  }
}
BENCHMARK(LoadTwentyThousandAnswers)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmora

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (!std::getenv("VELMORA_BENCH_KEEP")) velmora::RemoveHistory(velmora::BenchPath("large.db"));
  return 0;
}
