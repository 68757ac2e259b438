// The exam simulator's progress window: a pool of 2,000 questions and a
// history of 20,000 answers, from the answers to the drawn window on the
// headless platform. Goal: under 20 ms.
//
//   make bench && build-bench/simulator_bench
#include <benchmark/benchmark.h>

#include <chrono>
#include <random>
#include <string>
#include <vector>

#include "app/app.h"
#include "platform/headless/headless_platform.h"
#include "study/core/pool_structure.h"
#include "study/simulator_screen.h"

namespace velmora {
namespace {

using namespace std::chrono;

// 10 subelements of 5 groups of 40 questions, ids as a real pool's.
PoolStructure MakePool() {
  PoolStructure pool;
  pool.element = 4;
  for (int s = 1; s <= 10; ++s) {
    PoolSubelement& sub = pool.subelements.emplace_back();
    sub.id = "E" + std::to_string(s % 10);
    sub.examQuestions = 5;
    for (int g = 0; g < 5; ++g) {
      PoolGroup& group = sub.groups.emplace_back();
      group.id = sub.id + static_cast<char>('A' + g);
      for (int q = 1; q <= 40; ++q)
        group.questions.push_back(group.id + (q < 10 ? "0" : "") + std::to_string(q));
    }
  }
  return pool;
}

std::vector<AnswerRow> MakeHistory(const PoolStructure& pool, int rows) {
  std::vector<std::string> ids;
  for (const auto& sub : pool.subelements)
    for (const auto& group : sub.groups)
      ids.insert(ids.end(), group.questions.begin(), group.questions.end());
  std::mt19937 random(5);
  const sys_seconds start = sys_days{2024y / June / 1};
  std::vector<AnswerRow> history;
  for (int i = 0; i < rows; ++i) {
    AnswerRow& row = history.emplace_back();
    row.question = ids[random() % ids.size()];
    row.chosen = "A";
    row.correct = random() % 4 != 0;
    row.at = start + seconds{i * 250};
    row.operatorName = "Super Ham";
    row.mode = AnswerMode::Study;
    row.element = 4;
    row.session = i / 50 + 1;
  }
  return history;
}

void ProgressWindow(benchmark::State& state) {
  const PoolStructure pool = MakePool();
  const std::vector<AnswerRow> history = MakeHistory(pool, 20'000);
  HeadlessPlatform platform;
  App app(platform);
  for (auto _ : state) {
    DrawTextWindow(app, " Progress: Extra ", ProgressLines(pool, history), 0);
    benchmark::DoNotOptimize(platform.Screen());
  }
}
BENCHMARK(ProgressWindow)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmora

BENCHMARK_MAIN();
