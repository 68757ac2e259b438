// The trainer's first window: the lesson and how it is sent, each line
// changed with the arrows or by typing a number, and the way on to a run or
// to the statistics.
#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "morse/core/koch_course.h"
#include "morse/koch_trainer.h"
#include "morse/practice_run.h"
#include "ui/console.h"
#include "ui/input.h"
#include "ui/screen.h"
#include "ui/window.h"

namespace velmora {

namespace {

constexpr int kTop = 5, kLeft = 8, kBottom = 19, kRight = 72;
constexpr int kLabelColumn = 12, kValueColumn = 32;
constexpr int kFirstLineRow = 8;  // the lesson; the characters below it
constexpr std::size_t kEntryDigits = 5;
constexpr std::uint8_t kEnterKey = 13, kEscKey = 27, kBackspaceKey = 8;

// The lines that can be changed, top to bottom; the characters' line sits
// between the first two and follows the lesson.
enum Line { kLesson, kCharacterSpeed, kOverallSpeed, kPitch, kMinutes, kLineCount };

struct LineSpec {
  const char* label;
  int row;
  int step;  // for Left and Right
};
constexpr std::array<LineSpec, kLineCount> kLines = {{
    {"Lesson", kFirstLineRow, 1},
    {"Character speed", kFirstLineRow + 2, 1},
    {"Overall speed", kFirstLineRow + 3, 1},
    {"Pitch", kFirstLineRow + 4, 10},
    {"Run length", kFirstLineRow + 5, 1},
}};
constexpr int kCharactersRow = kFirstLineRow + 1;

int& Field(KochSettings& s, int line) {
  switch (line) {
    case kLesson:
      return s.lesson;
    case kCharacterSpeed:
      return s.characterWpm;
    case kOverallSpeed:
      return s.overallWpm;
    case kPitch:
      return s.pitch;
    default:
      return s.minutes;
  }
}

// The range a line's value may take; the overall speed goes up to the
// character speed.
std::pair<int, int> Range(const KochSettings& s, int line) {
  switch (line) {
    case kLesson:
      return {1, kKochLessons};
    case kCharacterSpeed:
      return {kMinWpm, kMaxWpm};
    case kOverallSpeed:
      return {kMinWpm, s.characterWpm};
    case kPitch:
      return {kMinPitch, kMaxPitch};
    default:
      return {kMinRunMinutes, kMaxRunMinutes};
  }
}

std::string ValueText(KochSettings s, int line) {
  const int v = Field(s, line);
  switch (line) {
    case kLesson:
      return std::to_string(v) + " of " + std::to_string(kKochLessons);
    case kCharacterSpeed:
      return std::to_string(v) + " wpm";
    case kOverallSpeed:
      return std::to_string(v) + " wpm" +
             (s.overallWpm < s.characterWpm ? "  (Farnsworth spacing)" : "");
    case kPitch:
      return std::to_string(v) + " Hz";
    default:
      return std::to_string(v) + (v == 1 ? " minute" : " minutes");
  }
}

struct SetupState {
  App& app;
  KochSettings& settings;
  int selected = kLesson;
  std::string entry;  // digits typed into the selected line, not yet taken
};

void PutLine(App& app, int row, const std::string& label, const std::string& value, Attr attr) {
  Platform& p = app.platform;
  PaintAttr(p.Screen(), row, kLeft + 2, row, kRight - 2, attr);
  PutText(p.Screen(), std::string(kRight - kLeft - 3, ' '), row, kLeft + 2, attr);
  PutText(p.Screen(), label, row, kLabelColumn, attr);
  PutText(p.Screen(), value.substr(0, kRight - kValueColumn), row, kValueColumn, attr);
}

void DrawLines(SetupState& st) {
  const Attr normal = MakeAttr(color::kBlack, color::kLightGrey);
  const Attr chosen = MakeAttr(color::kBrightWhite, color::kBlue);
  for (int line = 0; line < kLineCount; ++line) {
    const bool isSelected = line == st.selected;
    const std::string value =
        isSelected && !st.entry.empty() ? st.entry : ValueText(st.settings, line);
    PutLine(st.app, kLines[line].row, kLines[line].label, value, isSelected ? chosen : normal);
  }
  PutLine(st.app, kCharactersRow, "Characters", KochCharacters(st.settings.lesson), normal);
  const int row = kLines[st.selected].row;
  st.app.platform.SetCursor(row, kValueColumn + static_cast<int>(st.entry.size()));
}

void DrawWindow(SetupState& st, const std::string& notice) {
  App& app = st.app;
  Platform& p = app.platform;
  BWINDOW(p, kTop, kLeft, kBottom, kRight, kDoubleFrame, color::kBlack, color::kLightGrey, kNoGrow,
          kBlackShadow, color::kYellow, " Koch Trainer ");
  const Attr text = MakeAttr(color::kBlack, color::kLightGrey);
  CenterAttr(p, 6, "Operator: " + app.config.operatorName, text);
  CenterAttr(p, 15,
             std::string{'\x18', '\x19'} + " pick a line    " + std::string{'\x1b', '\x1a'} +
                 " or digits change it",
             text);
  CenterAttr(p, 16, "Enter starts    S statistics    Esc back", text);
  if (!notice.empty()) CenterAttr(p, 18, notice.substr(0, kRight - kLeft - 1), text);
  DrawLines(st);
}

// Takes the typed digits into the selected line, brought into its range
// with a bell when they were outside it.
void TakeEntry(SetupState& st) {
  if (st.entry.empty()) return;
  const int typed = std::stoi(st.entry);
  st.entry.clear();
  const auto [low, high] = Range(st.settings, st.selected);
  const int value = std::clamp(typed, low, high);
  if (value != typed) st.app.platform.Bell();
  Field(st.settings, st.selected) = value;
  // A character speed taken below the overall speed takes that down too.
  st.settings = ClampKochSettings(st.settings);
}

void Step(SetupState& st, int direction) {
  const auto [low, high] = Range(st.settings, st.selected);
  int& value = Field(st.settings, st.selected);
  value = std::clamp(value + direction * kLines[st.selected].step, low, high);
  st.settings = ClampKochSettings(st.settings);
}

// Up and Down pick a line, Left and Right step it; each first takes a
// typed number.
void TakeExtendedKey(SetupState& st, std::uint8_t scanCode) {
  TakeEntry(st);
  switch (scanCode) {
    case scan::kUp:
      st.selected = (st.selected + kLineCount - 1) % kLineCount;
      break;
    case scan::kDown:
      st.selected = (st.selected + 1) % kLineCount;
      break;
    case scan::kLeft:
    case scan::kRight:
      Step(st, scanCode == scan::kLeft ? -1 : 1);
      break;
  }
}

// Digits, Backspace, Enter, Esc and S; the choice that ends the window, if
// the key makes one.
std::optional<KochChoice> TakeCharacterKey(SetupState& st, std::uint8_t ch) {
  if (ch >= '0' && ch <= '9') {
    if (st.entry.size() < kEntryDigits) {
      st.entry += static_cast<char>(ch);
    } else {
      st.app.platform.Bell();
    }
  } else if (ch == kBackspaceKey) {
    if (!st.entry.empty()) st.entry.pop_back();
  } else if (ch == kEnterKey) {
    // Enter first takes a typed number; the next one starts the run.
    if (st.entry.empty()) return KochChoice::kStart;
    TakeEntry(st);
  } else if (ch == kEscKey) {
    // Esc drops a number being typed, else leaves.
    if (st.entry.empty()) return KochChoice::kBack;
    st.entry.clear();
  } else if (ch == 'S' || ch == 's') {
    TakeEntry(st);
    return KochChoice::kStatistics;
  }
  return std::nullopt;
}

}  // namespace

KochChoice RunKochSetup(App& app, KochSettings& settings, const std::string& notice) {
  SetupState st{app, settings, kLesson, {}};
  settings = ClampKochSettings(settings);
  DrawWindow(st, notice);
  for (;;) {
    const KeyPress key = WaitKey(app.platform);
    if (key.ch == 0) {
      TakeExtendedKey(st, key.scan);
    } else if (const auto choice = TakeCharacterKey(st, key.ch)) {
      return *choice;
    }
    DrawLines(st);
  }
}

}  // namespace velmora
