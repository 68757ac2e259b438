#include "antenna/band_chart.h"

#include <span>

#include "ui/window.h"

namespace velmora {

namespace {

// One line per band, highest first, with its edges; the bands below 40
// meters go on to a second window beside the first, under the question.
constexpr const char* kChartLines[] = {
    " 2 METERS  144 -148   MHz",  " 6 METERS  50 - 54    MHz",   "10 METERS  28 - 29.70 MHz",
    "12 METERS  24.89-24.99 MHz", "15 METERS  21 - 21.45 MHz",   "17 METERS  18.068-18.168",
    "20 METERS  14 - 14.35 MHz",  "30 METERS  10.1 - 10.15 MHz", "40 METERS  7.0 - 7.30 MHz",
};
constexpr const char* kLowerLines[] = {
    "60 METERS  5.3515-5.3665 MHz", "  CHANNELS 5.332, 5.348,",  "           5.373, 5.405 MHz",
    "80 METERS  3.5 - 4.00 MHz",    "160 METERS 1.8 - 2.00 MHz",
};

void PrintLines(App& app, int row, int col, std::span<const char* const> lines) {
  for (const char* line : lines) PrintAt(app, row++, col, line);
}

}  // namespace

void ShowBandChart(App& app, std::string_view title) {
  BWINDOW(app.platform, 4, 5, 14, 35, kDoubleFrame, color::kRed, color::kLightGrey, kGrow,
          kNoShadow, app.config.fgColor, title);
  SetColors(app, 4, 7);
  PrintAt(app, 4, 6, "The U.S. AMATEUR Frequencies");
  PrintLines(app, 6, 6, kChartLines);
  BWINDOW(app.platform, 10, 39, 14, 68, kDoubleFrame, color::kRed, color::kLightGrey, kGrow,
          kNoShadow, app.config.fgColor, " continued ");
  SetColors(app, 4, 7);
  PrintLines(app, 10, 40, kLowerLines);
}

}  // namespace velmora
