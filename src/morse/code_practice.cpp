// Code practice: random five-character groups, or the text of any file,
// sent as Morse code with the pitch and speed adjustable while it goes out.
#include <cmath>
#include <cstdint>
#include <random>
#include <string>

#include "base/strings.h"
#include "morse/core/morse_table.h"
#include "morse/morse.h"
#include "morse/practice_run.h"
#include "platform/files.h"
#include "ui/console.h"
#include "ui/input.h"
#include "ui/screen.h"
#include "ui/window.h"

namespace velmora {

namespace {

constexpr int kGroupSize = 5;
constexpr int kNameWidth = 40;
// Letters, digits and other printable characters, but no blank.
constexpr int kNameMask = charclass::kLetters | charclass::kDigits | charclass::kOther;

// The file's name as typed, trimmed and in upper case; it stays on row 24
// for the whole run. Enter and Esc both go on with whatever was typed.
std::string AskForTextFile(App& app) {
  BWINDOW(app.platform, 10, 10, 14, 70, kDoubleFrame, app.config.fgColor, app.config.bgColor, kGrow,
          kBlackShadow, app.config.fgColor, " Code Text ");
  CenterText(app.console, 11, "Please, enter the complete PATH and   ");
  CenterText(app.console, 12, "name of the TEXT file you wish to use.");
  Locate(app.console, 13, 20);
  EditFieldSetup(app.console, "_", false, true, true, false);
  app.currentAttr = MakeAttr(app.config.fgColor, app.config.bgColor);
  std::string field(kNameWidth, ' ');
  int length = 0, exitCode = 0;
  EditField(app.console, field, length, kNameMask, false, app.currentAttr, exitCode);
  std::string name = field.substr(0, length);
  STRIPBLK(name);
  UpperCaseInPlace(name);
  CenterText(app.console, 24, name);
  return name;
}

// A uniform pick from the whole table: letters, digits and punctuation
// alike. The generator is seeded from the seconds of the time of day.
struct Picker {
  std::mt19937 generator;
  int Next(int size) {
    // 24 random bits make r in [0, 1), as a single-precision generator
    // would give.
    const double r = static_cast<double>(generator() >> 8) / 16777216.0;
    return static_cast<int>(std::floor(r * size));
  }
};

void SendRandomCode(PracticeRun& run) {
  const MorseTable& table = TheMorseTable();
  Picker picker{std::mt19937(static_cast<std::uint32_t>(run.app.platform.Now().second))};
  run.pickCount = 0;
  auto showPattern = [&run](const std::string& pattern) { ShowPattern(run, pattern); };
  for (;;) {
    if (run.pickCount == kGroupSize) {
      WriteGroupGap(run);
      SendWordGap(run.keyer);
      run.pickCount = 0;
      if (run.keyer.quitRequested) return;
    }
    const int index = picker.Next(table.size);
    ++run.pickCount;
    if (SendMorseCharacter(run.keyer, index, showPattern))
      WriteRandomSymbol(run, table.symbol[index]);
    if (run.keyer.quitRequested) return;
  }
}

void SendTextCode(PracticeRun& run) {
  auto showPattern = [&run](const std::string& pattern) { ShowPattern(run, pattern); };
  bool afterCarriageReturn = false;
  for (;;) {
    unsigned char ch = 0;
    if (!run.fileOpen || !ReadTextByte(run.file, ch)) return;
    // A line feed ends a line whether or not a carriage return came first
    // (only the pair counts once), so it parts two words; so does a tab.
    const bool lineFeedOfPair = ch == '\n' && afterCarriageReturn;
    afterCarriageReturn = ch == '\r';
    if (ch == '\n' && !lineFeedOfPair) ch = '\r';
    if (ch == '\t') ch = ' ';
    if (ch == ' ' || ch == '\r') {
      SendWordGap(run.keyer);
      WriteTextCharacter(run, ch);
    } else {
      const int index = MorseIndex(ch);
      // Bytes without a pattern (the line feed of a CR LF pair, anything
      // else) take neither time nor a column.
      if (index < 0) continue;
      if (ch >= 'a' && ch <= 'z') ch = static_cast<unsigned char>(ch - 32);
      if (SendMorseCharacter(run.keyer, index, showPattern)) WriteTextCharacter(run, ch);
    }
    if (run.keyer.quitRequested) return;
  }
}

void EndRun(PracticeRun& run) {
  if (run.fileOpen) {
    CloseTextFile(run.file);
    run.fileOpen = false;
  }
  run.keysArmed = false;
  run.keyer.quitRequested = false;
  RestoreConfigColors(run.app);
}

void Practise(PracticeRun& run, const std::string& fileName) {
  run.keyer.quitRequested = false;
  SetMorseSpeed(run.keyer.timing, 10);
  DrawPracticeWindow(run);
  if (run.mode == PracticeMode::kText) run.fileOpen = OpenTextFile(run.file, fileName);
  run.outRow = 10, run.outColumn = 6, run.shownCount = 0;

  run.keyer.betweenTones = [&run] { CheckLiveKeys(run); };
  ArmLiveKeys(run);
  // F8 may already have come while the window was drawn.
  if (!run.keyer.quitRequested) {
    run.keyer.pitch = 600;
    SetMorseSpeed(run.keyer.timing, 10);
    ShowSpeed(run);
    if (run.mode == PracticeMode::kRandom) {
      SendRandomCode(run);
    } else {
      SendTextCode(run);
    }
  }
  EndRun(run);
}

}  // namespace

void RunTextCode(App& app) {
  const std::string name = AskForTextFile(app);
  if (!FileExists(name)) {
    // An empty name ends the same way; no message is shown.
    app.platform.PlayTone(100, 2);
    return;
  }
  PracticeRun run(app);
  run.mode = PracticeMode::kText;
  Practise(run, name);
}

void RunRandomCode(App& app) {
  PracticeRun run(app);
  run.mode = PracticeMode::kRandom;
  Practise(run, "");
}

}  // namespace velmora
