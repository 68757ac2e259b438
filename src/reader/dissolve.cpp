#include "reader/dissolve.h"

namespace velmora {

namespace {
constexpr int kRunLength = 8;
constexpr int kRuns = kCells / kRunLength;
// A third of a second over the eight passes: slow enough that each pass
// shows, as the cell-by-cell retrace pacing of a color display did.
constexpr double kTicksPerPass = kTicksPerSecond / 3.0 / kRunLength;
}  // namespace

void DissolveClear(Platform& platform, Attr attr) {
  ScreenImage& screen = platform.Screen();
  for (const int position : kDissolvePassOrder) {
    for (int run = 0; run < kRuns; ++run)
      screen.cells[run * kRunLength + position] = ScreenCell{' ', attr};
    platform.Present();
    platform.SleepTicks(kTicksPerPass);
  }
}

}  // namespace velmora
