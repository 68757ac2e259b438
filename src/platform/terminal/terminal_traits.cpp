#include "platform/terminal/terminal_traits.h"

#include <array>

namespace velmora {

namespace {
constexpr int kMarginMode = 69;
}  // namespace

TerminalTraits TraitsOfTerminal(std::string_view term) {
  // Families whose erase, line feed and scroll fill with the current
  // background, as their terminal descriptions say.
  static constexpr std::array<std::string_view, 10> kFillWithPen = {
      "xterm", "linux", "vte", "tmux", "alacritty", "kitty", "foot", "rxvt", "konsole", "wezterm"};
  TerminalTraits traits;
  for (std::string_view family : kFillWithPen)
    if (term.starts_with(family)) traits.erasesWithPen = true;
  return traits;
}

std::string TraitsQuestion(std::string_view term) {
  if (term.starts_with("linux")) return "";
  return "\x1b[?" + std::to_string(kMarginMode) + "$p";
}

void TakeModeReport(TerminalTraits& traits, int mode, int state) {
  if (mode == kMarginMode) traits.sideMargins = state == 1 || state == 2;
}

}  // namespace velmora
