// The practice window: the key box on the left, the speed box on the right,
// the quit and pause hint on its last row and the sent characters in rows
// 10 to 17.
#include <string>

#include "base/number_text.h"
#include "morse/practice_run.h"
#include "ui/console.h"
#include "ui/screen.h"
#include "ui/window.h"

namespace velmora {

void DrawPracticeWindow(PracticeRun& run, std::string_view title) {
  App& app = run.app;
  Platform& p = app.platform;
  BWINDOW(p, 4, 4, 18, 77, kDoubleFrame, color::kBlack, color::kLightGrey, kNoGrow, kNoShadow,
          color::kYellow, title);

  BWINDOW(p, 5, 6, 7, 41, kDoubleFrame, color::kBlack, color::kLightGrey, kNoGrow, kNoShadow,
          kTitleInFrameColor, "");
  PrintAt(app, 5, 8, std::string{'\x18', ' ', '\x19'} + " RAISE or LOWER TONE PITCH ");
  PrintAt(app, 6, 8, std::string{'\x1b', ' ', '\x1a'} + " CODE SPEED 5-50 WPM");
  PaintAttr(p.Screen(), 4, 5, 8, 42, MakeAttr(color::kBrightWhite, color::kDarkGreyBackground));

  CenterAttr(p, 18, "F9 to Pause     F8 to Quit", MakeAttr(color::kBlack, color::kLightGrey));

  BWINDOW(p, 5, 49, 7, 75, kDoubleFrame, color::kBlack, color::kLightGrey, kNoGrow, kNoShadow,
          kTitleInFrameColor, "");
  PaintAttr(p.Screen(), 4, 48, 8, 76, MakeAttr(color::kBrightWhite, color::kBlack));
}

void ShowSpeed(PracticeRun& run) {
  App& app = run.app;
  Platform& p = app.platform;
  const int row = p.CursorRow(), col = p.CursorCol();
  SetColors(app, color::kBrightWhite, color::kBlack);
  PrintAt(app, 5, 55, " WPM: " + NumberText(int{run.keyer.timing.wpm}) + " ");
  // The trailing blanks wipe the digits of a longer value shown before.
  PrintAt(app, 6, 55, "FREQ: " + NumberText(int{run.keyer.pitch}) + " " + "     ");
  RestoreConfigColors(app);
  p.SetCursor(row, col);
}

void ShowPattern(PracticeRun& run, const std::string& pattern) {
  App& app = run.app;
  SetColors(app, color::kBrightWhite, color::kBlack);
  PrintAt(app, 5, 68, std::string(7, ' '));
  PrintAt(app, 5, 68, " " + pattern + " ");
  RestoreConfigColors(app);
}

}  // namespace velmora
