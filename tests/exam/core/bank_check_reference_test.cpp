// The checker reads a bank once and must still say what the practice test
// would do question after question. Here a plain reference asks the bank
// for every question with the test's own FindQuestion, re-reading it each
// time, and random banks built from troublesome lines are checked both ways.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "exam/core/bank_check.h"
#include "exam/core/question_bank.h"
#include "support/test_app.h"

namespace velmora {
namespace {

using testing::TempDirTest;

std::string Number(double n) {
  if (n > -1e15 && n < 1e15) return std::to_string(static_cast<long long>(n));
  return std::to_string(n);
}
std::string Quoted(const std::string& text) {
  return "\"" + text + "\"";
}

bool IsChoiceFor(const std::string& line, char letter) {
  const auto isLetter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
  if (line.size() >= 3 && line[0] == '(' && line[1] == letter && line[2] == ')') return true;
  return line.size() >= 2 && line[0] == letter && !isLetter(line[1]) && line[1] != '\'';
}

struct Header {
  int line;
  double number;
};

// The reference: the whole bank in memory, every question looked up from
// the first line, one report per line and wording.
BankCheck ReferenceCheck(const std::string& bank) {
  BankCheck check;
  std::vector<std::string> lines;
  std::vector<Header> headers;
  BankReader reader;
  if (!OpenBank(reader, bank)) return check;
  std::string text;
  while (ReadBankLine(reader, text)) {
    if (KindOf(text) == LineKind::kHeader)
      headers.push_back({reader.lineNumber, QuestionNumberOf(text)});
    lines.push_back(text);
  }
  CloseBank(reader);
  check.readable = true;
  std::vector<BankProblem>& out = check.problems;
  std::set<int> reported;
  auto add = [&](int line, std::string message) {
    out.push_back({line, std::move(message)});
    reported.insert(line);
  };
  if (headers.empty()) {
    add(0, "no question header line (\"!\" and the question number)");
    check.problemCount = 1;
    return check;
  }
  // Numbering.
  std::map<double, int> firstLineOf;
  bool havePrevious = false;
  double previous = 0;
  for (const Header& h : headers) {
    if (!FitsQuestionNumber(h.number)) {
      add(h.line, "question number " + Number(h.number) +
                      " is outside -32768 to 32767: the test ends when it gets there");
      continue;
    }
    const std::string search = HeaderSearchText(static_cast<int>(h.number));
    if (!CleanedLineBeginsWith(lines[h.line - 1], search))
      add(h.line, "the header reads as question " + Number(h.number) + " but does not begin with " +
                      Quoted(search) + ", the text the test looks for");
    const auto [seen, isNew] = firstLineOf.emplace(h.number, h.line);
    const bool filled = std::any_of(headers.begin(), headers.end(), [&](const Header& o) {
      return o.number > previous && o.number < h.number;
    });
    if (!isNew) {
      add(h.line, "question " + Number(h.number) + " again (first at line " +
                      std::to_string(seen->second) + ")");
    } else if (!havePrevious) {
      if (h.number != 1) add(h.line, "numbering starts at " + Number(h.number) + ", not at 1");
    } else if (h.number > previous + 1 && !filled) {
      add(h.line, h.number == previous + 2 ? "question " + Number(previous + 1) + " is missing"
                                           : "questions " + Number(previous + 1) + " to " +
                                                 Number(h.number - 1) + " are missing");
    } else if (h.number != previous + 1) {
      add(h.line, "question " + Number(h.number) + " follows question " + Number(previous) +
                      ": numbers must rise by one");
    }
    havePrevious = true;
    previous = h.number;
  }
  // The questions one after another.
  const double start = headers.front().number;
  std::vector<bool> covered(lines.size() + 2, false);
  std::string answer;
  long n = FitsQuestionNumber(start) ? static_cast<long>(start) : 32768L;
  for (; FitsQuestionNumber(static_cast<double>(n)); ++n) {
    QuestionBlock block;
    if (!FindQuestion(bank, static_cast<int>(n), block, answer)) break;
    ++check.questions;
    for (int line = block.headerLine; line <= block.endLine; ++line) covered[line] = true;
    const double own = QuestionNumberOf(lines[block.headerLine - 1]);
    if (own != static_cast<double>(n))
      add(block.headerLine, "the test looks for " + Quoted(HeaderSearchText(static_cast<int>(n))) +
                                " and finds this header of question " + Number(own) + " first");
    bool runsOn = false;
    for (const Header& inner : headers) {
      if (inner.line <= block.headerLine || inner.line > block.endLine) continue;
      if (!runsOn)
        add(block.headerLine, "no end line before the header at line " +
                                  std::to_string(inner.line) + ": the question runs on to line " +
                                  std::to_string(block.endLine));
      runsOn = true;
      add(inner.line, "this header is shown as part of the question before");
    }
    if (block.droppedLines > 0)
      add(block.headerLine,
          "the block has " + std::to_string(kQuestionLinesRoom + block.droppedLines) +
              " lines; only the first " + std::to_string(kQuestionLinesRoom) + " are kept");
    const std::vector<ShownLine> shown = ShownLinesOf(block);
    if (block.answerLines == 0) {
      add(block.headerLine, "no answer line: the answer of the question before would count");
    } else {
      if (block.answerLines > 1)
        add(block.answerLine, std::to_string(block.answerLines) +
                                  " answer lines in one question; only the last counts");
      if (answer.size() != 1 || answer[0] < 'A' || answer[0] > 'G') {
        add(block.answerLine,
            "answer " + Quoted(answer) + " is not one letter A to G: no key can answer it");
      } else if (std::none_of(shown.begin(), shown.end(), [&](const ShownLine& s) {
                   return s.index > 0 && IsChoiceFor(*s.text, answer[0]);
                 })) {
        add(block.answerLine, "answer " + answer + " names no choice: no line begins with " +
                                  Quoted(answer + ".") + " or " + Quoted("(" + answer + ")"));
      }
    }
    if (static_cast<int>(shown.size()) > kShownRows)
      add(block.headerLine, std::to_string(shown.size()) + " lines to show; the window holds 12, " +
                                "so line 13 covers line 1");
    for (const ShownLine& s : shown)
      if (static_cast<int>(s.text->size()) > kShownWidth)
        add(block.headerLine + s.index,
            "the line has " + std::to_string(s.text->size()) + " characters; the window shows 74");
    const int length = static_cast<int>(block.questionCaption.size());
    if (length == 0) {
      add(block.endLine, "the end line carries no caption");
    } else if (length > kAnswerBoxTitleMax) {
      add(block.endLine,
          "caption " + Quoted(block.questionCaption) + " has " + std::to_string(length) +
              " characters; the answer box shows at most 18" +
              (length > kQuestionWindowTitleMax ? " and the question window 74" : ""));
    }
  }
  for (const Header& h : headers) {
    if (covered[h.line] || reported.contains(h.line)) continue;
    if (h.number == static_cast<double>(n)) {
      add(h.line, "no end line before the end of the bank: the test ends here");
    } else {
      add(h.line, "question " + Number(h.number) + " is never asked: the test ends at question " +
                      Number(static_cast<double>(n)) + ", which it cannot find");
    }
  }
  bool afterBlock = false;
  for (int line = 1; line <= static_cast<int>(lines.size()); ++line) {
    const std::string& content = lines[line - 1];
    if (KindOf(content) == LineKind::kHeader) {
      afterBlock = false;
    } else if (covered[line]) {
      afterBlock = !covered[line + 1];
    } else if (afterBlock && std::any_of(content.begin(), content.end(), [](char c) {
                 return static_cast<unsigned char>(c) > 32;
               })) {
      add(line, "the line stands outside any question and is never shown");
    }
  }
  std::stable_sort(out.begin(), out.end(),
                   [](const BankProblem& a, const BankProblem& b) { return a.line < b.line; });
  // The same report on the same line once, wherever the copies stand.
  std::set<std::pair<int, std::string>> seen;
  std::erase_if(out, [&](const BankProblem& p) {
    return !seen.insert({p.line, p.message}).second;
  });
  check.problemCount = static_cast<long long>(out.size());
  return check;
}

// Lines that trip the test up: prefix matches, numbers out of order or out
// of range, markers behind blanks or "!", choices in several forms.
const std::vector<std::string> kPalette = {"!1 One?",
                                           "!2 Two?",
                                           "!3",
                                           "!4 Four",
                                           "!5",
                                           "!12 Twelve",
                                           "!1a",
                                           "!-1 Minus",
                                           "!01",
                                           "!0 Zero",
                                           "!99999",
                                           "!2: two",
                                           "!@x",
                                           "!#:A",
                                           "  !3 padded  ",
                                           "!",
                                           "!!1",
                                           "!13",
                                           "#:A",
                                           "#Answer:B",
                                           "#:b",
                                           "#X",
                                           "#:C:note",
                                           "!#:D",
                                           " #:A ",
                                           "@c",
                                           "@",
                                           "@ccccccccccccccccccc",
                                           "@@T-1",
                                           "!@y",
                                           "A. a",
                                           "B) b",
                                           "(C) c",
                                           "D - d",
                                           "E.",
                                           "A'x",
                                           std::string(75, 'x'),
                                           "!" + std::string(74, 'y'),
                                           "",
                                           "   ",
                                           "text",
                                           "A",
                                           "\t!2 tab"};

std::vector<std::string> RandomBank(std::mt19937& random) {
  std::vector<std::string> bank;
  const int length = std::uniform_int_distribution<int>(0, 30)(random);
  std::uniform_int_distribution<std::size_t> pick(0, kPalette.size());
  for (int i = 0; i < length; ++i) {
    const std::size_t choice = pick(random);
    if (choice == kPalette.size()) {
      // Now and then a long run of plain lines, past the room for a block.
      bank.insert(bank.end(), 160, "filler");
    } else {
      bank.push_back(kPalette[choice]);
    }
  }
  return bank;
}

std::string Listing(const BankCheck& check) {
  std::string all = std::to_string(check.questions) + " questions, " +
                    std::to_string(check.problemCount) + " problems\n";
  for (const BankProblem& p : check.problems)
    all += std::to_string(p.line) + ": " + p.message + "\n";
  return all;
}

class BankCheckReferenceTest : public TempDirTest {};

TEST_F(BankCheckReferenceTest, OnePassAgreesWithAskingEveryQuestion) {
  std::mt19937 random(20240611);
  for (int round = 0; round < 3000; ++round) {
    const std::vector<std::string> bank = RandomBank(random);
    WriteFile("R.QST", testing::BankText(bank));
    const BankCheck expected = ReferenceCheck("R.QST");
    const BankCheck all = CheckBank("R.QST", 1 << 30);
    std::string text;
    for (const std::string& line : bank) text += line + "\n";
    SCOPED_TRACE("bank:\n" + text);
    ASSERT_EQ(Listing(all), Listing(expected));
    // With a small limit: the first reports and the same count.
    const BankCheck first = CheckBank("R.QST", 3);
    BankCheck cut = expected;
    if (cut.problems.size() > 3) cut.problems.resize(3);
    ASSERT_EQ(Listing(first), Listing(cut));
  }
}

// Long banks with headers of every number in any order, so that thousands of
// reports wait to learn where the test ends and are thinned out meanwhile.
TEST_F(BankCheckReferenceTest, LongBanksOfMixedLinesAgree) {
  std::mt19937 random(7);
  for (int round = 0; round < 12; ++round) {
    std::vector<std::string> bank;
    std::uniform_int_distribution<int> kind(0, 9), number(-3, round % 2 ? 60 : 4000);
    std::uniform_int_distribution<int> width(0, 90);
    for (int i = 0; i < 6000; ++i) {
      switch (kind(random)) {
        case 0:
          bank.push_back("!" + std::to_string(number(random)) + " Q" +
                         std::string(width(random), 'y'));
          break;
        case 1:
          bank.push_back(i % 3 ? "#:A" : "#:H");
          break;
        case 2:
          bank.push_back(i % 5 ? "@c" : "@" + std::string(25, 'c'));
          break;
        default:
          bank.push_back(std::string(1, "ABCDx "[i % 6]) + ". " + std::string(width(random), 'z'));
      }
    }
    WriteFile("L.QST", testing::BankText(bank));
    BankCheck expected = ReferenceCheck("L.QST");
    SCOPED_TRACE("round " + std::to_string(round) + ", " + std::to_string(expected.problemCount) +
                 " problems");
    for (int limit : {1, 100, 1 << 30}) {
      BankCheck cut = expected;
      if (static_cast<int>(cut.problems.size()) > limit) cut.problems.resize(limit);
      ASSERT_EQ(Listing(CheckBank("L.QST", limit)), Listing(cut)) << "limit " << limit;
    }
  }
}

// Banks in which the test's end is settled only at the last line: the
// reports of every block before it wait, and only the first are kept.
TEST_F(BankCheckReferenceTest, ReportsThatWaitForTheEndOfTheBank) {
  struct Case {
    const char* what;
    std::vector<std::string> bank;
  };
  std::vector<std::string> missingTwoUntilTheEnd = {"!1 One?", "A. a", "#:A", "@c"};
  std::vector<std::string> missingTwo = missingTwoUntilTheEnd;
  for (int n = 3; n < 400; ++n) {
    const std::vector<std::string> block = {"!" + std::to_string(n) + " Q?", std::string(80, 'w'),
                                            "#:H", "@" + std::string(20, 'c')};
    missingTwoUntilTheEnd.insert(missingTwoUntilTheEnd.end(), block.begin(), block.end());
    missingTwo.insert(missingTwo.end(), block.begin(), block.end());
  }
  missingTwoUntilTheEnd.insert(missingTwoUntilTheEnd.end(), {"!2 Two?", "A. a", "#:A", "@c"});
  std::vector<std::string> descending = {"!1 One?", "A. a", "#:A", "@c"};
  for (int n = 300; n >= 2; --n) {
    const std::vector<std::string> block = {"!" + std::to_string(n) + " Q?", std::string(80, 'w'),
                                            "#:A", "@" + std::to_string(n), "note"};
    descending.insert(descending.end(), block.begin(), block.end());
  }
  const Case cases[] = {
      {"question 2 only at the end", missingTwoUntilTheEnd},
      {"question 2 never", missingTwo},
      {"every block in descending order", descending},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile("W.QST", testing::BankText(c.bank));
    BankCheck expected = ReferenceCheck("W.QST");
    if (expected.problems.size() > 100) expected.problems.resize(100);
    EXPECT_EQ(Listing(CheckBank("W.QST")), Listing(expected));
  }
}

}  // namespace
}  // namespace velmora
