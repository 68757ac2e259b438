// Reading a question bank once, from its first line to its last: every line
// as the practice test would see it, and every block made into a Question.
// The bank checker listens to the lines; the exam simulator and the tools
// take the questions.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "exam/core/question.h"
#include "exam/core/question_bank.h"

namespace velmora {

struct BankLine {
  int number = 0;         // counted from 1
  std::string cleaned;    // blanks and control characters off both ends
  std::string collected;  // cleaned, every "!" removed, as a block holds it
  // Outside a block the cleaned line's kind counts (a header starts a
  // block); inside one the collected line's kind does.
  LineKind kind = LineKind::kText;
  LineKind blockKind = LineKind::kText;
};

struct BankReadHandlers {
  std::function<void(const BankLine&)> line;  // every line, in file order
  std::function<void(Question&)> question;    // every complete block
};

// Reads the bank and hands on what the handlers ask for (either may be
// empty). Blocks are taken in file order: a header line whose text is no
// marker starts one, its first end line ends it. A block that meets a new
// header first, or the end of the file, is no question. A question's text
// is the header line without its number and the lines up to the first
// choice "A"; the choices follow in letter order, each with the lines after
// it up to the next; the key and the rule come from the last answer line
// ("#Answer:C:97.1"), the id from the caption. False when the bank cannot be
// read.
bool ReadBank(const std::string& bank, const BankReadHandlers& handlers);

// Every question of the bank, in file order; nothing when it cannot be read.
std::optional<std::vector<Question>> ReadBankQuestions(const std::string& bank);

}  // namespace velmora
