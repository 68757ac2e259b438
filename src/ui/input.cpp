#include "ui/input.h"

#include <algorithm>

namespace velmora {

void FlushKeys(Platform& platform) {
  KeyPress key;
  while (platform.TakeKey(key)) {
  }
}

namespace {
KeyPress NextKey(Platform& platform) {
  KeyPress key;
  while (!platform.TakeKey(key)) platform.WaitForInput();
  return key;
}
}  // namespace

char GetKeyFromSet(Platform& platform, const std::string& set) {
  for (;;) {
    const KeyPress key = NextKey(platform);
    if (key.ch == 0) continue;
    char c = static_cast<char>(key.ch);
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    if (set.empty() || set.find(c) != std::string::npos) return c;
  }
}

void PollInput(Platform& platform, int mouseButtons, int& key, int& scan, int& leftPresses,
               int& rightPresses) {
  auto take = [&] {
    KeyPress k;
    if (platform.TakeKey(k)) {
      key = k.ch, scan = k.scan;
    } else {
      key = scan = 0;
    }
    leftPresses = rightPresses = 0;
    if (mouseButtons != 0) {
      MouseState& m = platform.Mouse();
      leftPresses = m.leftPresses, rightPresses = m.rightPresses;
      m.leftPresses = m.rightPresses = 0;
    }
    return key || scan || leftPresses || rightPresses;
  };
  if (take()) return;
  platform.WaitForInput();
  take();
}

void DelaySeconds(Platform& platform, int n) {
  if (n > 0) platform.SleepTicks(18.0 * n);
}

KeyPress WaitKey(Platform& platform) {
  KeyPress key = NextKey(platform);
  // The function keys are bound to single characters on this path.
  if (key.ch == 0 && key.scan >= scan::kF1 && key.scan <= scan::kF9)
    key.ch = static_cast<std::uint8_t>(201 + key.scan - scan::kF1);
  return key;
}

void WaitKeyWithNotice(Console& console, int row, std::string_view notice) {
  CenterText(console, row, notice);
  WaitKey(console.platform);
}

void PressAnyKey(Console& console, int restoreFg, int restoreBg,
                 const std::function<void()>& wait) {
  Platform& p = console.platform;
  const int row = p.CursorRow(), col = p.CursorCol();
  SetColors(console, 15, 0);
  constexpr const char* kNotice = " Press any key to continue ";
  if (wait) {
    CenterText(console, 24, kNotice);
    wait();
  } else {
    WaitKeyWithNotice(console, 24, kNotice);
  }
  // Whatever ran during the wait may have changed the colors.
  SetColors(console, 15, 0);
  CenterText(console, 24, std::string(50, ' '));
  p.SetCursor(row, col);
  SetColors(console, restoreFg, restoreBg);
}

void MouseGetCell(Platform& platform, int& row, int& col) {
  platform.Pump();
  row = platform.Mouse().row;
  col = platform.Mouse().col;
}

void MouseSetCell(Platform& platform, int row, int col) {
  platform.MouseSetCell(row, col);
}

void MouseLimitCells(Platform& platform, int top, int left, int bottom, int right) {
  platform.MouseLimitCells(top, left, bottom, right);
}

void MousePressCell(Platform& platform, int& row, int& col) {
  row = platform.Mouse().leftRow;
  col = platform.Mouse().leftCol;
}

int MouseTakeWheel(Platform& platform) {
  platform.Pump();
  const int notches = platform.Mouse().wheel;
  platform.Mouse().wheel = 0;
  return notches;
}

void EditFieldSetup(Console& console, const std::string& fill, bool exitOnOtherKeys,
                    bool beepOnInvalid, bool beepWhenFull, bool noWait) {
  EditSettings& s = console.edit;
  if (!fill.empty()) s.fill = fill[0];
  s.exitOnOtherKeys = exitOnOtherKeys;
  s.beepOnInvalid = beepOnInvalid;
  s.beepWhenFull = beepWhenFull;
  s.noWait = noWait;
  s.refused.clear();
}

namespace {

// The letters of code page 437's upper half: the accented Latin letters
// (128 to 154 and 160 to 165) and the Greek ones with sharp s (224 to 235,
// 237 and 238). Its currency signs, punctuation, line drawing and
// mathematics are not letters.
bool IsUpperHalfLetter(unsigned char c) {
  return (c >= 128 && c <= 154) || (c >= 160 && c <= 165) || (c >= 224 && c <= 235) || c == 237 ||
         c == 238;
}

// The classes a character belongs to. A letter of the upper half is in
// both its classes, so a name field takes the letters a user types in it
// and a mask of the whole upper half still takes everything there.
int ClassOf(unsigned char c) {
  if (c == ' ') return charclass::kBlank;
  if (IsUpperHalfLetter(c)) return charclass::kHigh | charclass::kLetters;
  if (c >= 128) return charclass::kHigh;
  if (c >= '0' && c <= '9') return charclass::kDigits;
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return charclass::kLetters;
  return charclass::kOther;
}

bool IsWordStart(const std::string& text, int p) {
  return p == 0 || (text[p - 1] == ' ' && text[p] != ' ');
}

// Where Ctrl-Left and Ctrl-Right go from p: the start of the word before,
// and the start of the next word (or the end of the content).
int WordStartBefore(const std::string& text, int p) {
  if (p == 0) return 0;
  int q = p - 1;
  while (!IsWordStart(text, q)) --q;
  return q;
}
int WordStartAfter(const std::string& text, int p, int length) {
  if (p >= length) return p;
  int q = p + 1;
  while (q < length && !IsWordStart(text, q)) ++q;
  return q;
}

// What a key asks of the field editor.
enum class FieldAction {
  kRefuse,  // a control character that stands for no editing key
  kType,    // a character for the field
  kBackspace,
  kFinish,  // Enter or Esc
  kDelete,
  kInsert,  // the insert state changed
  kLeft,
  kRight,
  kHome,
  kEnd,
  kWordLeft,
  kWordRight,
  kClearToEnd,
  kOtherKey,  // an extended key the editor has no use for
};

struct Field {
  Console& console;
  std::string& text;
  int width;
  int length;
  int d;
  int startRow, startCol;
  Attr attr;

  Platform& platform() { return console.platform; }
  void Refused() {
    if (console.edit.beepOnInvalid) platform().Bell();
  }
  void Draw() {
    std::string shown = text.substr(0, length) + std::string(width - length, console.edit.fill);
    PutText(platform().Screen(), shown, startRow, startCol, attr);
  }
  void PlaceCursor() {
    int index = (startRow - 1) * kCols + (startCol - 1) + d;
    int row = index / kCols + 1, col = index % kCols + 1;
    if (col == 1 && d > 0 && index % kCols == 0) {
      // One past the last column of a row: stay on the last column.
      row -= 1;
      col = kCols;
    }
    platform().SetCursor(std::clamp(row, 1, kRows), col);
  }
  void ShapeFromInsert() {
    platform().SetCursorShape(platform().InsertState() ? CursorShape::kFullBlock
                                                       : CursorShape::kLowerHalf);
  }
  void DeleteAtCursor() {
    if (d >= length) return;
    for (int i = d; i < length - 1; ++i) text[i] = text[i + 1];
    text[length - 1] = ' ';
    --length;
    Draw();
  }
  void Type(unsigned char ch, int mask) {
    if (d == width) {
      if (console.edit.beepWhenFull) platform().Bell();
      return;
    }
    if (mask == 0) return;
    if (!(ClassOf(ch) & mask) ||
        console.edit.refused.find(static_cast<char>(ch)) != std::string::npos) {
      Refused();
      return;
    }
    if (platform().InsertState()) {
      if (length == width) return;
      for (int i = length; i > d; --i) text[i] = text[i - 1];
      ++length;
    } else if (d == length) {
      ++length;
    }
    text[d] = static_cast<char>(ch);
    ++d;
    Draw();
  }
  // Carries out an action that keeps the editor in the field.
  void Apply(FieldAction action, unsigned char ch, int mask) {
    switch (action) {
      case FieldAction::kType:
        Type(ch, mask);
        break;
      case FieldAction::kBackspace:
        if (d == 0) {
          Refused();
        } else {
          --d;
          DeleteAtCursor();
        }
        break;
      case FieldAction::kDelete:
        DeleteAtCursor();
        break;
      case FieldAction::kInsert:
        ShapeFromInsert();
        break;
      case FieldAction::kLeft:
        d = std::max(d - 1, 0);
        break;
      case FieldAction::kRight:
        d = std::min(d + 1, length);
        break;
      case FieldAction::kHome:
        d = 0;
        break;
      case FieldAction::kEnd:
        d = length;
        break;
      case FieldAction::kWordLeft:
        d = WordStartBefore(text, d);
        break;
      case FieldAction::kWordRight:
        d = WordStartAfter(text, d, length);
        break;
      case FieldAction::kClearToEnd:
        for (int i = d; i < length; ++i) text[i] = ' ';
        length = d;
        Draw();
        break;
      case FieldAction::kRefuse:
      case FieldAction::kOtherKey:
      case FieldAction::kFinish:
        Refused();
        break;
    }
  }
};

// The control characters that stand for editing keys.
int ScanForControl(unsigned char ch) {
  switch (ch) {
    case 1:
      return scan::kCtrlLeft;
    case 19:
      return scan::kLeft;
    case 4:
      return scan::kRight;
    case 6:
      return scan::kCtrlRight;
    case 7:
      return scan::kDel;
    case 24:
      return scan::kDown;
    case 5:
      return scan::kUp;
    case 18:
      return scan::kPgUp;
    case 3:
      return scan::kPgDn;
    default:
      return 0;
  }
}

// The action for a key; code gets the scan code of the editing key it
// stands for (or of the other key).
FieldAction FieldActionFor(const KeyPress& key, int& code) {
  code = key.scan;
  if (key.ch != 0) {
    const unsigned char ch = key.ch;
    if ((ch >= 32 && ch <= 126) || ch >= 128) return FieldAction::kType;
    if (ch == 8 || ch == 127) return FieldAction::kBackspace;
    if (ch == 13 || ch == 27) return FieldAction::kFinish;
    code = ScanForControl(ch);
    if (code == 0) return FieldAction::kRefuse;
  }
  switch (code) {
    case scan::kDel:
      return FieldAction::kDelete;
    case scan::kIns:
      return FieldAction::kInsert;
    case scan::kLeft:
      return FieldAction::kLeft;
    case scan::kRight:
      return FieldAction::kRight;
    case scan::kHome:
      return FieldAction::kHome;
    case scan::kEnd:
      return FieldAction::kEnd;
    case scan::kCtrlLeft:
      return FieldAction::kWordLeft;
    case scan::kCtrlRight:
      return FieldAction::kWordRight;
    case scan::kCtrlEnd:
      return FieldAction::kClearToEnd;
    default:
      return FieldAction::kOtherKey;
  }
}

}  // namespace

void EditField(Console& console, std::string& text, int& length, int mask, bool mustFill, Attr attr,
               int& exitCode) {
  const int width = static_cast<int>(text.size());
  if (width == 0) {
    exitCode = 0;
    return;
  }
  Platform& p = console.platform;
  Field f{console, text,          width,         std::clamp(length, 0, width),
          0,       p.CursorRow(), p.CursorCol(), attr};
  f.d = f.length;
  // Leaving the field puts the cursor back as it was: its shape and
  // whether it was shown.
  const CursorShape savedShape = p.GetCursorShape();
  const bool savedVisible = p.CursorVisible();
  f.Draw();
  f.PlaceCursor();
  f.ShapeFromInsert();
  p.ShowCursor(true);

  for (;;) {
    const KeyPress key = NextKey(p);
    int code = 0;
    const FieldAction action = FieldActionFor(key, code);
    if (action == FieldAction::kRefuse) {
      f.Refused();
      continue;
    }
    const bool leaves = action == FieldAction::kFinish ||
                        (action == FieldAction::kOtherKey && console.edit.exitOnOtherKeys);
    if (!leaves) {
      f.Apply(action, key.ch, mask);
      f.PlaceCursor();
      continue;
    }
    // A field that must be filled keeps the editor until it is.
    if (mustFill && f.d != width) {
      f.Refused();
      continue;
    }
    exitCode = action == FieldAction::kFinish ? key.ch : -code;
    break;
  }
  length = f.length;
  p.SetCursorShape(savedShape);
  p.ShowCursor(savedVisible);
}

}  // namespace velmora
