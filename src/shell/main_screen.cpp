#include "shell/main_screen.h"

#include "shell/clock.h"
#include "ui/window.h"

namespace velmora {

const char* const kVersionBanner =
    "VELMORA Version 2.3  -  Amateur Radio Study Guide  -  (c) Velmora Publishing";

namespace {

// The product's name in block letters, 23 columns by 9 rows.
const char* const kLogo[9] = {
    "   \xDB   \xDB \xDB\xDF\xDF\xDF\xDF \xDB       ",
    "   \xDB   \xDB \xDB\xDC\xDC\xDC  \xDB       ",
    "   \xDF\xDC \xDC\xDF \xDB     \xDB       ",
    "     \xDB   \xDB\xDC\xDC\xDC\xDC \xDB\xDC\xDC\xDC\xDC   ",
    "                       ",
    "\xDB\xDC \xDC\xDB \xDC\xDF\xDF\xDF\xDC \xDB\xDF\xDF\xDF\xDC \xDC\xDF\xDF\xDF\xDC",
    "\xDB \xDF \xDB \xDB   \xDB \xDB\xDC\xDC\xDC\xDF \xDB\xDC\xDC\xDC\xDB",
    "\xDB   \xDB \xDB   \xDB \xDB \xDF\xDC  \xDB   \xDB",
    "\xDB   \xDB \xDF\xDC\xDC\xDC\xDF \xDB   \xDB \xDB   \xDB",
};

}  // namespace

void DrawBackdrop(App& app, int fg, int bg) {
  BWINDOW(app.platform, 2, 2, 20, 78, kSingleFrame, color::kLightGrey, color::kBlack, kNoGrow,
          kNoShadow, color::kBlack, "");
  PaintAttr(app.platform.Screen(), 1, 1, 21, 79, MakeAttr(15, 7));
  SetColors(app, 14, 0);
  const std::string blanks(23, ' ');
  CenterAttr(app.platform, 4, blanks, MakeAttr(15, 56));
  for (int i = 0; i < 9; ++i) CenterAttr(app.platform, 5 + i, kLogo[i], MakeAttr(15, 56));
  CenterAttr(app.platform, 14, blanks, MakeAttr(15, 56));
  SetColors(app, fg, bg);
}

void DrawMainScreen(App& app) {
  app.config.fgColor = 0;
  app.config.bgColor = 7;
  app.platform.SetBlink(false);
  app.mousePresent = app.platform.MouseReset();
  SetColors(app, 15, 0);
  ClearScreen(app.console);
  DrawBackdrop(app, 0, 7);
  BWINDOW(app.platform, 17, 20, 19, 60, kDoubleFrame, color::kBrightWhite,
          color::kDarkGreyBackground, kNoGrow, kNoShadow, color::kBlack, "");
  ShowClock(app, 0, 7);
  std::string date, weekday;
  GetDateText(app, date, weekday);
  const std::string dateLine = " " + weekday + " -  " + date + " ";
  app.currentAttr = MakeAttr(15, 56);
  CenterAttr(app.platform, 17, " " + app.config.operatorName + " , " + app.config.callSign,
             app.currentAttr);
  CenterAttr(app.platform, 18, dateLine, app.currentAttr);
  SetColors(app, 4, 0);
  CenterText(app.console, 25, kVersionBanner);
  RestoreConfigColors(app);
  SaveMainScreen(app);
}

}  // namespace velmora
