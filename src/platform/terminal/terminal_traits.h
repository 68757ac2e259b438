// What the frame writer may take for granted about the terminal beyond the
// sequences every terminal named in the key decoder understands.
#pragma once

#include <string>
#include <string_view>

namespace velmora {

struct TerminalTraits {
  // Erased and scrolled-in cells take the current background color.
  bool erasesWithPen = false;
  // Left and right margins confine scrolling to a span of columns: known
  // only once the terminal has answered that it has the margin mode.
  bool sideMargins = false;
};

// From the terminal's type (TERM). Types not known to paint erased cells
// in the pen (screen among them) get none of it.
TerminalTraits TraitsOfTerminal(std::string_view term);

// The question whose answer comes back as a mode report: does the terminal
// know the left and right margin mode? Empty for the Linux console, which
// has no such mode and whose parser would print the question's last letter.
std::string TraitsQuestion(std::string_view term);

// Takes the terminal's answer about a mode. A terminal that does not know
// the mode says 0 (or nothing); one that has it says set or reset.
void TakeModeReport(TerminalTraits& traits, int mode, int state);

}  // namespace velmora
