// The console question for one number, as the calculators ask it: the
// prompt and "? " at the cursor, a reply typed after it, read when Enter
// ends it.
#pragma once

#include <string_view>

#include "app/app.h"
#include "platform/platform.h"

namespace velmora {

// Where a question may write: its lines start at column left, and nothing is
// written right of column right or below row bottom. The whole screen unless
// the question sits in a small window.
struct PromptArea {
  int left = 1;
  int bottom = kRows;
  int right = kCols;
};

// Asks at the cursor, in the current colors. Printable keys are echoed
// after the question mark (up to the area's right column; a key past that
// beeps), Backspace takes the last one back, Enter ends the reply; F1 to F9
// arrive as the characters 201 to 209 and so make a reply that is not a
// number. Other keys are ignored. An empty or blank reply is 0.
//
// A reply that is not a number gets "Redo from start" at the start of the
// next line and the question again at the start of the line after it. When
// that line would fall below the area, the question is asked again where it
// was first asked instead: the rows of the area from there down are wiped,
// and the message stands on the row under the question. Either way nothing
// scrolls and nothing is written outside the area.
//
// After Enter the cursor goes to the start of the next line.
void NumberPrompt(App& app, std::string_view prompt, float& target, const PromptArea& area = {});
// The same for a 16-bit integer: the reply is rounded half-even, and a value
// outside -32768 to 32767 is refused like a reply that is not a number.
void NumberPrompt(App& app, std::string_view prompt, int& target, const PromptArea& area = {});

// How a reply is read: blanks around it are ignored; an optional sign,
// digits with at most one point (one digit at least), and an optional
// exponent of E or D, a sign and digits. Nothing but blanks is 0. False for
// anything else, and for a value beyond the single-precision range (a value
// too small for it becomes 0).
bool ReadReal(std::string_view reply, float& value);
// The same for an integer target: rounded half-even, refused outside 16 bits.
bool ReadInteger(std::string_view reply, int& value);

}  // namespace velmora
