// The bank checker: reads a question bank the way the practice test does and
// lists what would go wrong for a user, each with the line it concerns.
#pragma once

#include <string>
#include <vector>

namespace velmora {

// How many problems a check keeps by default; the rest are only counted.
constexpr int kBankProblemsKept = 100;

struct BankProblem {
  int line;  // 0 when it concerns the bank as a whole
  std::string message;
};

struct BankCheck {
  bool readable = false;
  int questions = 0;                  // questions the test would ask, one after another
  std::vector<BankProblem> problems;  // the first ones in line order, at most the limit
  long long problemCount = 0;         // all of them, kept or not
};

// Looks at the numbering (a first number other than 1, missing, repeated or
// out-of-order numbers, numbers the test cannot find), at each block the
// test would show (answer line, answer letter, choices, end line, lines to
// show and their width, caption) and at lines no test ever shows. The same
// problem on the same line is reported once. Reads the bank once, line by
// line: what it holds is a few tables with a slot per question number and
// the reports that can still be among the first `limit`.
BankCheck CheckBank(const std::string& bank, int limit = kBankProblemsKept);

}  // namespace velmora
