#include "platform/terminal/terminal_traits.h"

#include <array>

namespace velmora {

TerminalTraits TraitsOfTerminal(std::string_view term, std::string_view marginsSetting) {
  // Families whose erase, line feed and scroll fill with the current
  // background, as their terminal descriptions say.
  static constexpr std::array<std::string_view, 10> kFillWithPen = {
      "xterm", "linux", "vte", "tmux", "alacritty", "kitty", "foot", "rxvt", "konsole", "wezterm"};
  TerminalTraits traits;
  for (std::string_view family : kFillWithPen)
    if (term.starts_with(family)) traits.erasesWithPen = true;
  traits.sideMargins = marginsSetting == "on";
  return traits;
}

}  // namespace velmora
