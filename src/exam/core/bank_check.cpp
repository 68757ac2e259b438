#include "exam/core/bank_check.h"

#include <algorithm>
#include <map>
#include <set>

#include "base/strings.h"
#include "exam/core/bank_cursor.h"
#include "exam/core/question_bank.h"

namespace velmora {

namespace {

struct Header {
  int line;
  double number;
};

// Every cleaned line of the bank and its header lines, read once from the
// start; lines[0] is line 1.
struct BankText {
  std::vector<std::string> lines;
  std::vector<Header> headers;
};

bool ReadBankText(const std::string& bank, BankText& text) {
  BankReader reader;
  if (!OpenBank(reader, bank)) return false;
  std::string line;
  while (ReadBankLine(reader, line)) {
    if (KindOf(line) == LineKind::kHeader)
      text.headers.push_back({reader.lineNumber, QuestionNumberOf(line)});
    text.lines.push_back(line);
  }
  CloseBank(reader);
  return true;
}

std::string Number(double n) {
  // Numbers past any integer type are printed as the reals they are.
  if (n > -1e15 && n < 1e15) return std::to_string(static_cast<long long>(n));
  return std::to_string(n);
}

bool IsBlankLine(const std::string& line) {
  return std::all_of(line.begin(), line.end(),
                     [](char c) { return static_cast<unsigned char>(c) <= 32; });
}

// The problems found so far and the lines they concern.
struct Reporter {
  BankCheck& check;
  std::set<int> reportedLines;
  void Add(int line, std::string message) {
    check.problems.push_back({line, std::move(message)});
    reportedLines.insert(line);
  }
  bool Reported(int line) const { return reportedLines.contains(line); }
};

// True when no header anywhere carries a number between low and high.
bool NoneBetween(const BankText& text, double low, double high) {
  return std::none_of(text.headers.begin(), text.headers.end(),
                      [&](const Header& h) { return h.number > low && h.number < high; });
}

// The header numbers in file order: they start at 1 and rise by one, and
// each can be found by the text the test searches for.
void CheckNumbering(const BankText& text, Reporter& report) {
  std::map<double, int> firstLineOf;
  bool havePrevious = false;
  double previous = 0;
  for (const Header& h : text.headers) {
    const std::string& line = text.lines[h.line - 1];
    if (!FitsQuestionNumber(h.number)) {
      report.Add(h.line, "question number " + Number(h.number) +
                             " is outside -32768 to 32767: the test ends when it gets there");
      continue;
    }
    const std::string search = HeaderSearchText(static_cast<int>(h.number));
    if (!CleanedLineBeginsWith(line, search)) {
      report.Add(h.line, "the header reads as question " + Number(h.number) +
                             " but does not begin with " + Quoted(search) +
                             ", the text the test looks for");
    }
    const auto [seen, isNew] = firstLineOf.emplace(h.number, h.line);
    if (!isNew) {
      report.Add(h.line, "question " + Number(h.number) + " again (first at line " +
                             std::to_string(seen->second) + ")");
    } else if (!havePrevious) {
      if (h.number != 1)
        report.Add(h.line, "numbering starts at " + Number(h.number) + ", not at 1");
    } else if (h.number > previous + 1 && NoneBetween(text, previous, h.number)) {
      if (h.number == previous + 2) {
        report.Add(h.line, "question " + Number(previous + 1) + " is missing");
      } else {
        report.Add(h.line, "questions " + Number(previous + 1) + " to " + Number(h.number - 1) +
                               " are missing");
      }
    } else if (h.number != previous + 1) {
      report.Add(h.line, "question " + Number(h.number) + " follows question " + Number(previous) +
                             ": numbers must rise by one");
    }
    havePrevious = true;
    previous = h.number;
  }
}

// A choice line starts with its letter and a mark that is not a letter
// ("B.", "B)", "B:", "B -"), or with the letter in brackets ("(B)").
bool IsChoiceFor(const std::string& line, char letter) {
  const auto isLetter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
  if (line.size() >= 3 && line[0] == '(' && line[1] == letter && line[2] == ')') return true;
  return line.size() >= 2 && line[0] == letter && !isLetter(line[1]) && line[1] != '\'';
}

// What the test would make of one block it shows.
void CheckBlock(const QuestionBlock& block, const std::string& answer, Reporter& report) {
  if (block.droppedLines > 0) {
    report.Add(block.headerLine,
               "the block has " + std::to_string(kQuestionLinesRoom + block.droppedLines) +
                   " lines; only the first " + std::to_string(kQuestionLinesRoom) + " are kept");
  }
  const std::vector<ShownLine> shown = ShownLinesOf(block);
  if (block.answerLines == 0) {
    report.Add(block.headerLine, "no answer line: the answer of the question before would count");
  } else {
    if (block.answerLines > 1) {
      report.Add(block.answerLine, std::to_string(block.answerLines) +
                                       " answer lines in one question; only the last counts");
    }
    if (answer.size() != 1 || answer[0] < 'A' || answer[0] > 'G') {
      report.Add(block.answerLine,
                 "answer " + Quoted(answer) + " is not one letter A to G: no key can answer it");
    } else if (std::none_of(shown.begin(), shown.end(), [&](const ShownLine& s) {
                 return s.index > 0 && IsChoiceFor(*s.text, answer[0]);
               })) {
      report.Add(block.answerLine, "answer " + answer + " names no choice: no line begins with " +
                                       Quoted(answer + ".") + " or " + Quoted("(" + answer + ")"));
    }
  }
  if (static_cast<int>(shown.size()) > kShownRows) {
    report.Add(block.headerLine, std::to_string(shown.size()) +
                                     " lines to show; the window holds " +
                                     std::to_string(kShownRows) + ", so line " +
                                     std::to_string(kShownRows + 1) + " covers line 1");
  }
  for (const ShownLine& s : shown) {
    if (static_cast<int>(s.text->size()) > kShownWidth) {
      report.Add(block.headerLine + s.index, "the line has " + std::to_string(s.text->size()) +
                                                 " characters; the window shows " +
                                                 std::to_string(kShownWidth));
    }
  }
  const int captionLength = static_cast<int>(block.questionCaption.size());
  if (captionLength == 0) {
    report.Add(block.endLine, "the end line carries no caption");
  } else if (captionLength > kAnswerBoxTitleMax) {
    std::string where = "the answer box shows at most " + std::to_string(kAnswerBoxTitleMax);
    if (captionLength > kQuestionWindowTitleMax)
      where += " and the question window " + std::to_string(kQuestionWindowTitleMax);
    report.Add(block.endLine, "caption " + Quoted(block.questionCaption) + " has " +
                                  std::to_string(captionLength) + " characters; " + where);
  }
}

const Header* HeaderAt(const BankText& text, int line) {
  for (const Header& h : text.headers)
    if (h.line == line) return &h;
  return nullptr;
}

// What one question found in the bank shows: a header of another number
// that the search finds first, and headers inside the block.
void CheckFoundQuestion(const BankText& text, const QuestionBlock& block, long n,
                        const std::string& answer, Reporter& report) {
  const Header* header = HeaderAt(text, block.headerLine);
  if (header && header->number != static_cast<double>(n)) {
    report.Add(block.headerLine,
               "the test looks for " + Quoted(HeaderSearchText(static_cast<int>(n))) +
                   " and finds this header of question " + Number(header->number) + " first");
  }
  bool runsOn = false;
  for (const Header& inner : text.headers) {
    if (inner.line <= block.headerLine || inner.line > block.endLine) continue;
    if (!runsOn) {
      report.Add(block.headerLine,
                 "no end line before the header at line " + std::to_string(inner.line) +
                     ": the question runs on to line " + std::to_string(block.endLine));
      runsOn = true;
    }
    report.Add(inner.line, "this header is shown as part of the question before");
  }
  CheckBlock(block, answer, report);
}

// The test ends at question n. A header for it means its block never
// ends; every other header left over is never reached.
void CheckLeftoverHeaders(const BankText& text, const std::vector<bool>& covered, long n,
                          Reporter& report) {
  for (const Header& h : text.headers) {
    if (covered[h.line] || report.Reported(h.line)) continue;
    if (h.number == static_cast<double>(n)) {
      report.Add(h.line, "no end line before the end of the bank: the test ends here");
    } else {
      report.Add(h.line, "question " + Number(h.number) +
                             " is never asked: the test ends at question " + Number(n) +
                             ", which it cannot find");
    }
  }
}

// Lines after a shown question's end line and before the next header are
// never shown, which is seldom what their author meant.
void CheckLinesOutside(const BankText& text, const std::vector<bool>& covered, Reporter& report) {
  bool afterBlock = false;
  for (int line = 1; line <= static_cast<int>(text.lines.size()); ++line) {
    const std::string& content = text.lines[line - 1];
    if (KindOf(content) == LineKind::kHeader) {
      afterBlock = false;
    } else if (covered[line]) {
      afterBlock = line == static_cast<int>(text.lines.size()) || !covered[line + 1];
    } else if (afterBlock && !IsBlankLine(content)) {
      report.Add(line, "the line stands outside any question and is never shown");
    }
  }
}

// In line order; blocks that share their end line (one of them lacks its
// own) would report the same thing twice.
void SortProblems(std::vector<BankProblem>& problems) {
  std::stable_sort(problems.begin(), problems.end(),
                   [](const BankProblem& a, const BankProblem& b) { return a.line < b.line; });
  problems.erase(std::unique(problems.begin(), problems.end(),
                             [](const BankProblem& a, const BankProblem& b) {
                               return a.line == b.line && a.message == b.message;
                             }),
                 problems.end());
}

}  // namespace

BankCheck CheckBank(const std::string& bank) {
  BankCheck check;
  BankText text;
  if (!ReadBankText(bank, text)) return check;
  check.readable = true;
  Reporter report{check, {}};
  if (text.headers.empty()) {
    report.Add(0, "no question header line (\"!\" and the question number)");
    return check;
  }
  CheckNumbering(text, report);

  // Ask the bank for one question after another, as a test answered to the
  // end would, from the number of its first header, through a cursor as
  // the test does.
  double start = 0;
  int startLine = 0;
  FindStartingNumber(bank, start, startLine);
  std::vector<bool> covered(text.lines.size() + 1, false);
  std::string answer;
  BankCursor cursor;
  long n = FitsQuestionNumber(start) ? static_cast<long>(start) : 32768L;
  for (; FitsQuestionNumber(static_cast<double>(n)); ++n) {
    QuestionBlock block;
    if (!FindQuestionFrom(cursor, bank, static_cast<int>(n), block, answer)) break;
    ++check.questions;
    for (int line = block.headerLine; line <= block.endLine; ++line) covered[line] = true;
    CheckFoundQuestion(text, block, n, answer, report);
  }
  CheckLeftoverHeaders(text, covered, n, report);
  CheckLinesOutside(text, covered, report);
  SortProblems(check.problems);
  return check;
}

}  // namespace velmora
