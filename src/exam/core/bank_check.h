// The bank checker: reads a question bank the way the practice test does and
// lists what would go wrong for a user, each with the line it concerns.
#pragma once

#include <string>
#include <vector>

namespace velmora {

struct BankProblem {
  int line;  // 0 when it concerns the bank as a whole
  std::string message;
};

struct BankCheck {
  bool readable = false;
  int questions = 0;                  // questions the test would ask, one after another
  std::vector<BankProblem> problems;  // in line order
};

// Looks at the numbering (a first number other than 1, missing, repeated or
// out-of-order numbers, numbers the test cannot find), at each block the
// test would show (answer line, answer letter, choices, end line, lines to
// show and their width, caption) and at lines no test ever shows.
BankCheck CheckBank(const std::string& bank);

}  // namespace velmora
