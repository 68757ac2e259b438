#include "antenna/band_chart.h"

#include "ui/window.h"

namespace velmora {

namespace {

// One line per band, highest first; there is no 30-metre line.
constexpr const char* kChartLines[] = {
    " 2 METERS  144 -148   MHz", "10 METERS  28 - 29.70 MHz", "15 METERS  21 - 21.45 MHz",
    "20 METERS  14 - 14.35 MHz", "40 METERS  7.0 - 7.30 MHz", "80 METERS  3.5 - 4.00 MHz",
    "160 METERS 1.8 - 2.00 MHz",
};

}  // namespace

void ShowBandChart(App& app, std::string_view title) {
  BWINDOW(app.platform, 4, 5, 12, 35, kDoubleFrame, color::kRed, color::kLightGrey, kGrow,
          kNoShadow, app.config.fgColor, title);
  SetColors(app, 4, 7);
  Locate(app.console, 4, 6);
  PrintText(app.console, "The U.S. AMATEUR Frequencies");
  int row = 6;
  for (const char* line : kChartLines) {
    Locate(app.console, row++, 6);
    PrintText(app.console, line);
  }
}

}  // namespace velmora
