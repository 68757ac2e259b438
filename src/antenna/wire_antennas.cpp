// Charts > DIPOLES and Charts > VERTICALS: the band chart on the left, the
// frequency question on the right, a refusal with a low tone for a frequency
// outside the calculator's ranges, and the wire length in feet under the
// label of the band or region.
#include <string>

#include "antenna/antenna.h"
#include "antenna/band_chart.h"
#include "antenna/core/band_tables.h"
#include "antenna/core/wire_length.h"
#include "antenna/nec_screen.h"
#include "antenna/number_prompt.h"
#include "base/number_text.h"
#include "ui/input.h"
#include "ui/window.h"

namespace velmora {

namespace {

// What tells the two calculators apart once the chart is up.
struct WireAntenna {
  bool (*classify)(float frequency, std::string& label);
  const char* refusal;  // the message for a frequency it does not take
  float (*lengthFeet)(float frequency);
  const char* resultText;  // the result's first line, before the frequency
  int resultTop;           // the result window's first interior row
  int resultFrameFg;
  int resultTextFg;
  NecModel (*necModel)(float frequency);
  const char* deckName;
};

constexpr WireAntenna kDipole{FindDipoleBand,
                              "ENTRY OUT OF BAND EDGES, PLEASE CONSULT CHART",
                              DipoleLengthFeet,
                              "The length of your 1/2 WAVE DIPOLE at",
                              18,
                              color::kBlue,
                              color::kBlack,
                              DipoleModel,
                              "DIPOLE.NEC"};
constexpr WireAntenna kVertical{FindVerticalRegion,
                                "ENTRY OUT OF HF SPECTRUM. PLEASE CONSULT CHART",
                                VerticalLengthFeet,
                                "The length of your 1/4 WAVE VERTICAL at",
                                17,
                                color::kYellow,
                                color::kYellow,
                                VerticalModel,
                                "VERTICAL.NEC"};

float AskFrequency(App& app) {
  BWINDOW(app.platform, 4, 39, 6, 76, kDoubleFrame, color::kBrightWhite, color::kRed, kGrow,
          kNoShadow, color::kBlack, "");
  SetColors(app, 15, 4);
  PrintAt(app, 4, 40, "Enter desired operating FREQUENCY");
  PrintAt(app, 5, 40, "in MHz and press < ENTER > ");
  Locate(app.console, 5, 67);
  float frequency = 0;
  // The reply and any "Redo from start" stay inside the question window.
  NumberPrompt(app, " ", frequency, PromptArea{40, 6, 76});
  return frequency;
}

// The low tone and the message; the black erase leaves rows 17 to 21 from
// column 9 to 71 black, clear of the chart above.
void ShowRefusal(App& app, std::string_view message) {
  app.platform.PlayTone(50, 2);
  BWINDOW(app.platform, 18, 10, 20, 70, kDoubleFrame, color::kBlack, color::kGreen, kGrow,
          kNoShadow, color::kBlack, "");
  SetColors(app, 0, 2);
  CenterText(app.console, 18, message);
  WaitKeyWithNotice(app.console, 20, "Press Any Key");
  BWINDOW(app.platform, 18, 10, 20, 70, kDoubleFrame, color::kBlack, color::kBlack, kGrow,
          kNoShadow, color::kBlack, "");
}

void ShowResult(App& app, const WireAntenna& antenna, float frequency, const std::string& label) {
  BWINDOW(app.platform, antenna.resultTop, 5, 20, 60, kDoubleFrame, antenna.resultFrameFg,
          color::kGreen, kGrow, kNoShadow, app.config.fgColor, label);
  SetColors(app, antenna.resultTextFg, 2);
  PrintAt(app, 18, 6, antenna.resultText + NumberText(frequency) + " MHz");
  const float feet = antenna.lengthFeet(frequency);
  PrintAt(app, 19, 6, "will need to be" + CutValue(feet) + " feet long.");
}

// From the question on: asks until a frequency is taken or the user gives
// 0 or less, which brings the saved main screen back.
void AskAndShow(App& app, const WireAntenna& antenna) {
  for (;;) {
    const float frequency = AskFrequency(app);
    if (frequency <= 0) {
      RestoreMainScreen(app);
      return;
    }
    std::string label;
    if (!antenna.classify(frequency, label)) {
      ShowRefusal(app, antenna.refusal);
      continue;
    }
    ShowResult(app, antenna, frequency, label);
    OfferNecAnalysis(app, antenna.necModel(frequency), antenna.deckName);
    RestoreConfigColors(app);
    return;
  }
}

}  // namespace

void RunDipoleCalculator(App& app) {
  SaveMainScreen(app);
  SetColors(app, 15, 0);
  ClearScreen(app.console);
  ShowBandChart(app, " 1/2 Wave Dipole ");
  AskAndShow(app, kDipole);
}

void RunVerticalCalculator(App& app) {
  // No save here: a reply of 0 brings back the image kept when the main
  // screen was last drawn.
  SetColors(app, 15, 0);
  ClearScreen(app.console);
  ShowBandChart(app, " 1/4 Wave Vertical ");
  BWINDOW(app.platform, 17, 5, 18, 45, kDoubleFrame, color::kBrightWhite, color::kGreen, kGrow,
          kNoShadow, app.config.fgColor, " Shortwave ");
  SetColors(app, 15, 2);
  PrintAt(app, 18, 6, "1.8 TO 150 MHz (INCLUDING AMATEUR BANDS)");
  AskAndShow(app, kVertical);
}

}  // namespace velmora
