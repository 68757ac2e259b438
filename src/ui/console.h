// Plain printing at the cursor in the current colors, the way the
// activities write their prompts and results, and the current colors
// themselves.
#pragma once

#include <string>
#include <string_view>

#include "ui/screen.h"

namespace velmora {

// Settings of the single-line field editor; they stay until the next
// EditFieldSetup.
struct EditSettings {
  char fill = '_';
  bool exitOnOtherKeys = false;
  bool beepOnInvalid = false;
  bool beepWhenFull = false;
  bool noWait = false;
  // Characters the field refuses although their class is allowed (the call
  // sign cannot hold a double quote, which the settings file cannot store).
  std::string refused;
};

struct Console {
  Platform& platform;
  int fg = 15;  // the current colors that printing and clearing use
  int bg = 0;
  EditSettings edit;
};

inline void SetColors(Console& console, int fg, int bg) {
  console.fg = fg, console.bg = bg;
}
inline Attr CurrentColorsAttr(const Console& console) {
  return MakeAttr(console.fg, console.bg);
}

// Fills the whole screen with blanks in the current colors; the cursor goes
// home.
void ClearScreen(Console& console);
inline void Locate(Console& console, int row, int col) {
  console.platform.SetCursor(row, col);
}
// Writes the text at the cursor in the current colors; the cursor follows it.
void PrintText(Console& console, std::string_view text);
// The same, then the cursor goes to the start of the next row (it stays on
// the last row of the screen: nothing ever scrolls).
void PrintLine(Console& console, std::string_view text);
// Moves the cursor to the text's centered start column and prints it there.
void CenterText(Console& console, int row, std::string_view text);

}  // namespace velmora
