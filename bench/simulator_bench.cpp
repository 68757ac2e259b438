// The exam simulator's progress window: a pool of 2,000 questions and a
// history of 20,000 answers, from the answers to the drawn window on the
// headless platform. Goal: under 20 ms.
//
//   make bench && build-bench/simulator_bench
#include <benchmark/benchmark.h>

#include <vector>

#include "app/app.h"
#include "platform/headless/headless_platform.h"
#include "study/core/pool_structure.h"
#include "study/simulator_screen.h"
#include "study_data.h"

namespace velmora {
namespace {

void ProgressWindow(benchmark::State& state) {
  const PoolStructure pool = bench::MakePool(4, 10, 5, 40);
  const std::vector<AnswerRow> history = bench::MakeHistory(pool, 20'000);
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
