#include "shell/main_screen.h"

#include "platform/files.h"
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

void SetLockKeys(App& app, int insert, int, int, int) {
  app.platform.SetInsertState(insert != 0);
}

std::string LoadConfig(App& app) {
  std::string notice;
  if (FileExists(kConfigFileName)) {
    Config config;  // values the file lacks keep their defaults
    const auto text = ReadFileStart(kConfigFileName, kConfigReadLimit);
    if (!text) {
      notice = kConfigUnreadable;
    } else if (!ParseConfig(*text, config)) {
      notice = kConfigDamaged;
    }
    app.config = config;
    SetLockKeys(app, 0, 0, 0, 0);
  } else if (PathExists(kConfigFileName)) {
    // Something that cannot be read stands under the name (a file without
    // read permission, a directory, a link to nothing): run with the
    // defaults and leave it alone, never replacing the user's settings.
    app.config = Config{};
    notice = kConfigUnreadable;
  } else {
    ClearScreen(app.console);
    CenterText(app.console, 12, "Creating initial CFG file now.");
    app.platform.Present();
    app.config = Config{};
    std::string reason;
    if (!SaveConfig(app, reason)) notice = kNotSaved + reason;
  }
  ApplySoundSwitch(app);
  return notice;
}

bool SaveConfig(App& app, std::string& reason) {
  return SaveFile(kConfigFileName, FormatConfig(app.config), reason);
}

void ApplySoundSwitch(App& app) {
  app.soundOn = app.config.soundSwitch == "1" ? 1 : 0;
}

void DrawBackdrop(App& app, int fg, int bg) {
  BWINDOW(app.platform, 2, 2, 20, 78, 1, 7, 0, 0, 0, 0, "");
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
  BWINDOW(app.platform, 17, 20, 19, 60, 2, 15, 56, 0, 0, 0, "");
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

void SaveMainScreen(App& app) {
  app.mainScreenImage = app.platform.Screen();
}

void RestoreMainScreen(App& app) {
  app.platform.Screen() = app.mainScreenImage;
}

}  // namespace velmora
