// Files > Setup: the hardware window, then one small window after another
// for the operator's name, the call sign, the monitor type, the printer port
// and the sound switch; a completed dialog rewrites VELMORA.CFG and reads it
// back, so the sound switch counts at once. A save that fails says so on
// row 25.
#include "shell/setup.h"

#include <string>

#include "base/strings.h"
#include "shell/hardware_info.h"
#include "shell/main_screen.h"
#include "ui/input.h"
#include "ui/row_message.h"
#include "ui/window.h"

namespace velmora {

namespace {

constexpr int kNameWidth = 30;
constexpr int kCallSignWidth = 10;
constexpr int kNameMask = charclass::kLetters | charclass::kDigits | charclass::kBlank;
constexpr int kCallSignMask = charclass::kLetters | charclass::kDigits | charclass::kOther;

// Every question has the same place: over the previous one, growing, with a
// black shadow, its title in the configuration's foreground.
void OpenQuestion(App& app, int fg, int bg, std::string_view title) {
  BWINDOW(app.platform, 5, 10, 7, 50, kDoubleFrame, fg, bg, kGrow, kBlackShadow, app.config.fgColor,
          title);
}

// Edits the field on the question window's middle row, from the content it
// already has; Enter or Esc ends it.
void EditAnswer(App& app, std::string& field, int& length, int mask) {
  Locate(app.console, 6, 14);
  int exitCode = 0;
  EditField(app.console, field, length, mask, false, app.currentAttr, exitCode);
}

std::string AskName(App& app) {
  OpenQuestion(app, 15, 6, " Please, enter your name... ");
  SetColors(app, 15, 6);
  EditFieldSetup(app.console, "_", false, true, true, false);
  app.currentAttr = MakeAttr(15, 6);
  std::string field(kNameWidth, ' ');
  int length = 0;
  EditAnswer(app, field, length, kNameMask);
  return field.substr(0, length);
}

// The configuration file cannot hold a double quote inside a value, so the
// call sign field refuses that one character like any other refused key.
std::string AskCallSign(App& app) {
  OpenQuestion(app, 1, 7, " Enter Call Sign or ENTER... ");
  EditFieldSetup(app.console, "_", false, true, true, false);
  app.console.edit.refused = "\"";
  app.currentAttr = MakeAttr(1, 7);
  std::string field(kCallSignWidth, ' ');
  int length = 0;
  EditAnswer(app, field, length, kCallSignMask);
  app.console.edit.refused.clear();
  std::string answer = field.substr(0, length);
  UpperCaseInPlace(answer);
  return answer;
}

}  // namespace

void RunSetup(App& app) {
  SetColors(app, 15, 0);
  ClearScreen(app.console);
  LoadConfig(app);
  ShowHardwareInfo(app, app.config);

  // An empty name leaves everything as the file has it.
  const std::string name = AskName(app);
  if (name.empty()) return;
  app.config.operatorName = name;

  const std::string callSign = AskCallSign(app);
  app.config.callSign = callSign.empty() ? "Novice" : callSign;

  // Q at the next two questions ends the dialog without writing: what was
  // answered so far lasts until the file is read again.
  OpenQuestion(app, 15, 6, " Select Monitor type ... ");
  SetColors(app, 15, 6);
  PrintAt(app, 6, 14, "<C>GA   <E>GA   <V>GA");
  const char monitor = GetKeyFromSet(app.platform, "CEVQ");
  if (monitor == 'Q') return;
  app.config.monitorType = std::string(1, monitor) + "GA";

  OpenQuestion(app, 0, 7, "Select a printer port (ABC)");
  SetColors(app, 0, 7);
  PrintAt(app, 6, 12, "<a> = LPT1    <b> = LPT2    <c> = LPT3");
  const char port = GetKeyFromSet(app.platform, "ABCQ");
  if (port == 'Q') return;
  app.config.printerPort = std::string("LPT") + static_cast<char>('1' + (port - 'A'));

  OpenQuestion(app, 15, 6, " Sound Toggle ");
  SetColors(app, 15, 6);
  Locate(app.console, 6, 14);
  PrintLine(app.console, "Sound ON  Y-N?");
  app.config.soundSwitch = GetKeyFromSet(app.platform, "YN") == 'Y' ? "1" : "0";

  std::string reason;
  if (SaveConfig(app, reason)) {
    LoadConfig(app);
    return;
  }
  // The answers still count for this run, the sound switch among them; the
  // user learns that the next start will not have them.
  ShowRowMessage(app.console, kNotSaved + reason);
  ApplySoundSwitch(app);
}

}  // namespace velmora
