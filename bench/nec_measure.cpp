// Measures the NEC-2 analysis the way the result screens run it: deck
// written, nec2c run as a child over the band sweep, the resonance sweep and
// the pattern, its output read and analyzed.
//
//   nec_measure [RUNS]  RUNS (default 10) analyses of each of the 3- and
//       8-element 146 MHz Yagis, the 7.15 MHz dipole and the 14.2 MHz
//       vertical; prints the median and the slowest wall time of each
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "antenna/core/nec_run.h"
#include "antenna/core/yagi_design.h"

namespace velmora {
namespace {

int Measure(int runs) {
  if (FindProgram("nec2c").empty()) {
    std::fprintf(stderr, "nec_measure: nec2c is not installed\n");
    return 1;
  }
  char pattern[] = "/tmp/velmora-nec-measure-XXXXXX";
  if (!::mkdtemp(pattern)) return 1;
  const std::string deck = std::string(pattern) + "/DECK.NEC";
  YagiDesign three, eight;
  DesignYagi(146, 3, three);
  DesignYagi(146, 8, eight);
  const struct {
    const char* name;
    NecModel model;
  } cases[] = {{"yagi 146 3", YagiModel(three)},
               {"yagi 146 8", YagiModel(eight)},
               {"dipole 7.15", DipoleModel(7.15f)},
               {"vertical 14.2", VerticalModel(14.2f)}};
  int status = 0;
  for (const auto& c : cases) {
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
      const auto start = std::chrono::steady_clock::now();
      const NecReport report = AnalyzeWithNec(c.model, deck);
      ms.push_back(
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
              .count());
      if (!report.ok) {
        std::fprintf(stderr, "%s: %s\n", c.name, report.notice.c_str());
        status = 1;
        break;
      }
    }
    std::sort(ms.begin(), ms.end());
    int segments = 0;
    for (const NecWire& w : c.model.wires) segments += w.segments;
    std::printf("%-14s %3d segments, %d frequencies: median %.0f ms, slowest %.0f ms\n", c.name,
                segments, c.model.sweepPoints + c.model.resonancePoints + 1, ms[ms.size() / 2],
                ms.back());
  }
  std::filesystem::remove_all(pattern);
  return status;
}

}  // namespace
}  // namespace velmora

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
  return velmora::Measure(runs);
}
