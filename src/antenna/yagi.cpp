// Charts > YAGI ANTENNAS: asks for the frequency and the element count in a
// red window, then shows the design on a black screen in three windows
// until a key is pressed.
#include "antenna/antenna.h"
#include "antenna/core/band_tables.h"
#include "antenna/core/nec_deck.h"
#include "antenna/core/yagi_design.h"
#include "antenna/nec_screen.h"
#include "antenna/number_prompt.h"
#include "antenna/yagi_feet.h"
#include "base/number_text.h"
#include "ui/input.h"
#include "ui/window.h"

namespace velmora {

namespace {

// A label, its cut value from column 30 and the inch sign.
void PrintDimension(App& app, int row, std::string_view label, float inches) {
  PrintAt(app, row, 5, label);
  PrintAt(app, row, 30, CutValue(inches) + "\"");
}

void ShowDesignWindow(App& app, const YagiDesign& d) {
  const Config& c = app.config;
  BWINDOW(app.platform, 4, 4, 10, 38, kDoubleFrame, c.fgColor, c.bgColor, kGrow, kNoShadow,
          color::kYellow,
          std::string(" Design Data for ") + YagiRegion(d.frequency) + " YAGI Beam ");
  RestoreConfigColors(app);
  PrintAt(app, 4, 5, "FREQUENCY IS " + NumberText(d.frequency) + " " + " MHZ");
  PrintAt(app, 5, 5, "TOTAL NUMBER OF ELEMENTS IS " + NumberText(d.elements) + " ");
  PrintDimension(app, 6, "REFLECTOR", d.reflectorLength);
  PrintDimension(app, 7, "REFLECTOR TO DRIVEN", d.reflectorSpacing);
  PrintDimension(app, 8, "DRIVEN", d.drivenLength);
  PrintDimension(app, 9, "DRIVEN TO 1st DIRECTOR", d.directorSpacing[0]);
  PrintDimension(app, 10, "1st DIRECTOR LENGTH", d.directorLength[0]);
}

void ShowSpacingWindow(App& app, const YagiDesign& d) {
  BWINDOW(app.platform, 4, 42, 23, 78, kDoubleFrame, color::kRed, color::kLightGrey, kGrow,
          kNoShadow, app.config.fgColor, " Spacing ");
  SetColors(app, 0, 7);
  for (int k = 2; k <= d.elements - 2; ++k) {
    const int row = 5 + 3 * (k - 2);
    PrintAt(
        app, row, 44,
        "DIR No." + NumberText(k) + " LENGTH IS" + CutValue(d.directorLength[k - 1]) + " INCHES");
    PrintAt(app, row + 1, 44,
            "SPACED" + CutValue(d.directorSpacing[k - 1]) + " INCHES FROM DIR No." +
                NumberText(k - 1) + " ");
  }
}

void ShowBeamWindow(App& app, const YagiDesign& d) {
  BWINDOW(app.platform, 20, 5, BeamWindowBottom(d), 35, kDoubleFrame, color::kBrightWhite,
          color::kRed, kGrow, kNoShadow, app.config.fgColor, " Beam ");
  SetColors(app, 14, 4);
  PrintAt(app, 20, 9, "OVERALL BEAM LENGTH IS");
  PrintAt(app, 21, 12, CutValue(d.overallLength) + " INCHES");
  ShowBeamFeetAndInches(app, d);
}

}  // namespace

void RunYagiDesigner(App& app) {
  BWINDOW(app.platform, 6, 10, 12, 70, kDoubleFrame, color::kBrightWhite, color::kRed, kGrow,
          kBlackShadow, color::kBlack, "");
  SetColors(app, 15, 4);
  CenterText(app.console, 8, "CALCULATIONS FOR A MULTI-ELEMENT YAGI ANTENNA");

  // Each question keeps its repeat on its own row and the row under it, so
  // a refused frequency never pushes into the element question's row.
  float frequency = 0;
  Locate(app.console, 10, 12);
  NumberPrompt(app, "WHAT FREQUENCY (MHZ) ", frequency, PromptArea{12, 11, 70});
  if (frequency == 0) return;

  int elements = 0;
  Locate(app.console, 11, 12);
  NumberPrompt(app, "HOW MANY ELEMENTS (3 MINIMUM) ", elements, PromptArea{12, 12, 70});
  if (elements <= 2 || elements >= 9) return;

  YagiDesign design;
  if (!DesignYagi(frequency, elements, design)) {
    // A frequency this close to zero has no printable design.
    app.platform.PlayTone(50, 2);
    return;
  }

  SetColors(app, 15, 0);
  ClearScreen(app.console);
  ShowDesignWindow(app, design);
  ShowSpacingWindow(app, design);
  ShowBeamWindow(app, design);
  ShowFeetAndInches(app, design);

  OfferNecAnalysis(app, YagiModel(design), "YAGI.NEC");
}

}  // namespace velmora
