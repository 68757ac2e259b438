#include "platform/terminal/terminal_traits.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(TerminalTraits, TheTypeSaysWhoPaintsWithThePenAndTheAnswerGivesMargins) {
  struct Case {
    const char* term;
    bool erasesWithPen;
    bool asks;
  };
  const Case cases[] = {
      {"xterm-256color", true, true},   {"linux", true, false}, {"tmux-256color", true, true},
      {"screen-256color", false, true}, {"dumb", false, true},  {"", false, true},
  };
  for (const Case& c : cases) {
    const TerminalTraits traits = TraitsOfTerminal(c.term);
    EXPECT_EQ(traits.erasesWithPen, c.erasesWithPen) << c.term;
    EXPECT_FALSE(traits.sideMargins) << c.term;  // only an answer gives them
    EXPECT_EQ(!TraitsQuestion(c.term).empty(), c.asks) << c.term;
  }
  // Set or reset means the terminal has the mode and can switch it; 0
  // (unknown), fixed off, or another mode's answer gives no margins.
  struct Answer {
    int mode, state;
    bool margins;
  };
  const Answer answers[] = {
      {69, 1, true}, {69, 2, true}, {69, 0, false}, {69, 4, false}, {25, 1, false}};
  for (const Answer& a : answers) {
    TerminalTraits traits;
    TakeModeReport(traits, a.mode, a.state);
    EXPECT_EQ(traits.sideMargins, a.margins) << a.mode << ";" << a.state;
  }
  EXPECT_EQ(TraitsQuestion("xterm"), "\x1b[?69$p");
}

}  // namespace
}  // namespace velmora
