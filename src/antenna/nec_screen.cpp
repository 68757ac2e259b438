#include "antenna/nec_screen.h"

#include <string>
#include <vector>

#include "antenna/core/nec_plots.h"
#include "antenna/core/nec_run.h"
#include "ui/input.h"
#include "ui/window.h"

namespace velmora {

namespace {

constexpr const char* kHint = "N = NEC-2 analysis";

void ClearRow(App& app, int row) {
  SetColors(app, 15, 0);
  PrintAt(app, row, 1, std::string(80, ' '));
}

void ShowNotice(App& app, std::string notice) {
  ClearRow(app, 25);
  if (notice.size() > 80) notice.resize(80);
  CenterText(app.console, 25, notice);
  WaitKey(app.platform);
}

}  // namespace

void ShowNecAnalysis(App& app, const NecModel& model, const NecAnalysis& a) {
  const Config& c = app.config;
  SetColors(app, 15, 0);
  ClearScreen(app.console);
  BWINDOW(app.platform, 2, 3, 8, 78, kDoubleFrame, c.fgColor, c.bgColor, kGrow, kNoShadow,
          color::kYellow, " NEC-2 Analysis ");
  RestoreConfigColors(app);
  PrintAt(app, 2, 5, model.comment.substr(std::string_view("VELMORA ").size()));
  int row = 3;
  for (const std::string& line : NecSummaryLines(a, model.directional)) {
    if (row > 8) break;
    PrintAt(app, row++, 5, line.substr(0, 72));
  }

  BWINDOW(app.platform, 11, 3, 18, 38, kDoubleFrame, color::kRed, color::kLightGrey, kGrow,
          kNoShadow, c.fgColor, " SWR across the band ");
  SetColors(app, 0, 7);
  row = 11;
  for (const std::string& line : SwrChart(a.sweep, 6, 2))
    PrintAt(app, row++, 5, line.substr(0, 33));

  BWINDOW(app.platform, 11, 42, 23, 78, kDoubleFrame, color::kRed, color::kLightGrey, kGrow,
          kNoShadow, c.fgColor, " Azimuth Pattern ");
  SetColors(app, 0, 7);
  row = 11;
  for (const std::string& line : PolarPlot(a.pattern, 13, 31)) PrintAt(app, row++, 45, line);

  SetColors(app, 15, 0);
  PrintAt(app, 20, 4, "Pattern: forward at the top, edge at");
  PrintAt(app, 21, 4, "the highest gain, rings at -10 and");
  PrintAt(app, 22, 4, "-20 dB, center -30 dB and below.");
}

void OfferNecAnalysis(App& app, const NecModel& model, const std::string& deckName) {
  SetColors(app, 15, 0);
  CenterText(app.console, 25, "Press any key");
  PrintAt(app, 25, 2, kHint);
  const KeyPress key = WaitKey(app.platform);
  if (key.ch != 'n' && key.ch != 'N') return;
  ClearRow(app, 25);
  CenterText(app.console, 25, "Analyzing with nec2c ...");
  app.platform.Present();  // seen while nec2c runs
  const NecReport report = AnalyzeWithNec(model, deckName);
  if (!report.ok) {
    ShowNotice(app, report.notice);
    return;
  }
  ShowNecAnalysis(app, model, report.analysis);
  SetColors(app, 15, 0);
  WaitKeyWithNotice(app.console, 25, "Press any key");
}

}  // namespace velmora
