// What the frame writer may take for granted about the terminal beyond the
// sequences every terminal named in the key decoder understands.
#pragma once

#include <string_view>

namespace velmora {

struct TerminalTraits {
  // Erased and scrolled-in cells take the current background colour.
  bool erasesWithPen = false;
  // Left and right margins confine scrolling to a span of columns.
  bool sideMargins = false;
};

// From the terminal's type (TERM) and the VELMORA_MARGINS setting ("on"
// for a terminal known to take left and right margins; anything else
// leaves them unused). Types not known to paint erased cells in the pen
// (screen among them) get none of it.
TerminalTraits TraitsOfTerminal(std::string_view term, std::string_view marginsSetting);

}  // namespace velmora
