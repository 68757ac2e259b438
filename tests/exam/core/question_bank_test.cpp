#include "exam/core/question_bank.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/strings.h"
#include "support/test_app.h"

namespace velmora {
namespace {

using testing::TempDirTest;

std::vector<std::string> ShownTexts(const QuestionBlock& block) {
  std::vector<std::string> texts;
  for (const ShownLine& s : ShownLinesOf(block)) texts.push_back(*s.text);
  return texts;
}

class ExamQuestionBankTest : public TempDirTest {};

TEST_F(ExamQuestionBankTest, FileLayoutCases) {
  struct Case {
    const char* what;
    std::vector<std::string> bank;
    int number;
    bool found;
    std::string answer;  // what CorrectAnswer holds afterwards; it starts as "X"
    std::string caption;
    std::vector<std::string> shown;
  };
  const Case cases[] = {
      {"answer after ANS and a colon", {"!1 Q", "#ANS:B", "@C1"}, 1, true, "B", "C1", {"1 Q"}},
      {"answer between two colons, a note after it",
       {"!1 Q", "#:B:note", "@C1"},
       1,
       true,
       "B",
       "C1",
       {"1 Q"}},
      {"marker followed by the letter gives an empty answer",
       {"!1 Q", "#B", "@C1"},
       1,
       true,
       "",
       "C1",
       {"1 Q"}},
      {"caption is the end line without its marker",
       {"!1 Q", "#:A", "@N1A-1"},
       1,
       true,
       "A",
       "N1A-1",
       {"1 Q"}},
      {"every @ leaves the caption and every ! every line",
       {"!1 Wow! Really!", "A. Yes!", "#:A!", "@N1@A!"},
       1,
       true,
       "A",
       "N1A",
       {"1 Wow Really", "A. Yes"}},
      {"markers behind blanks and tabs still count",
       {"  \t!1 Q", " \tA. one  ", "\t #:C", "   @T1  \t"},
       1,
       true,
       "C",
       "T1",
       {"1 Q", "A. one"}},
      {"preamble lines are never collected",
       {"Bank title", "#:D", "@nothing", "!1 Q", "#:A", "@C1"},
       1,
       true,
       "A",
       "C1",
       {"1 Q"}},
      {"a header is found by its whole number: !1 passes over !12 listed first",
       {"!12 Twelve", "#:B", "@C12", "!1 One", "#:A", "@C1"},
       1,
       true,
       "A",
       "C1",
       {"1 One"}},
      {"a gap is not filled by a larger number that begins with the same digits",
       {"!2 Two", "#:A", "@C2", "!30 Thirty", "#:B", "@C30"},
       3,
       false,
       "X",
       "",
       {}},
      {"a header that reads as another number is not the one its text begins with",
       {"!3 0 Thirty", "#:B", "@C30", "!3.5 Four", "#:C", "@C4"},
       3,
       false,
       "X",
       "",
       {}},
      {"a block runs on through a header until its first end line",
       {"!1 One", "#:A", "!2 Two", "#:B", "@C2"},
       1,
       true,
       "B",
       "C2",
       {"1 One", "2 Two"}},
      {"a block without an answer keeps the answer from before",
       {"!1 Q", "A. x", "@C1"},
       1,
       true,
       "X",
       "C1",
       {"1 Q", "A. x"}},
      {"a block whose end line never comes is not found",
       {"!1 Q", "#:A", "A. x"},
       1,
       false,
       "A",
       "",
       {}},
      {"a number with no header is not found",
       {"!1 Q", "#:A", "@C1", "!2 Q", "#:B", "@C2"},
       3,
       false,
       "X",
       "",
       {}},
      {"a header written with a leading zero is not found by its number",
       {"!01 Q", "#:A", "@C1"},
       1,
       false,
       "X",
       "",
       {}},
      {"a single-character line is kept as it is",
       {"!1 Q", " ", "#:A", "@C1"},
       1,
       true,
       "A",
       "C1",
       {"1 Q", " "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile("T.QST", testing::BankText(c.bank));
    QuestionBlock block;
    std::string answer = "X";
    EXPECT_EQ(FindQuestion("T.QST", c.number, block, answer), c.found);
    EXPECT_EQ(answer, c.answer);
    if (!c.found) continue;
    EXPECT_EQ(block.questionCaption, c.caption);
    EXPECT_EQ(ShownTexts(block), c.shown);
    EXPECT_EQ(KindOf(block.questionLines.back()), LineKind::kEnd);
  }
}

TEST_F(ExamQuestionBankTest, BlocksAreFoundByNumberWithTheirFileLines) {
  WriteFile("T.QST", testing::BankText({"A bank", "!1 One", "A. a", "#:A", "@C1", "!2 Two", "A. b",
                                        "B. c", "#:B", "@C2"}));
  QuestionBlock block;
  std::string answer;
  ASSERT_TRUE(FindQuestion("T.QST", 2, block, answer));
  EXPECT_EQ(block.questionLines, (std::vector<std::string>{"2 Two", "A. b", "B. c", "#:B", "@C2"}));
  EXPECT_EQ(block.headerLine, 6);
  EXPECT_EQ(block.answerLine, 9);
  EXPECT_EQ(block.endLine, 10);
  EXPECT_EQ(answer, "B");
}

TEST_F(ExamQuestionBankTest, LineEndsOtherThanCrLfAndAMissingLastLineEnd) {
  WriteFile("T.QST", "!1 One\nA. a\r\n#:A\n@C1");
  QuestionBlock block;
  std::string answer;
  ASSERT_TRUE(FindQuestion("T.QST", 1, block, answer));
  EXPECT_EQ(ShownTexts(block), (std::vector<std::string>{"1 One", "A. a"}));
  EXPECT_EQ(block.questionCaption, "C1");
}

TEST_F(ExamQuestionBankTest, ABankChangedBetweenTwoLookupsIsReadAnew) {
  WriteFile("T.QST", testing::BankText({"!1 Old", "#:A", "@OLD"}));
  QuestionBlock block;
  std::string answer;
  ASSERT_TRUE(FindQuestion("T.QST", 1, block, answer));
  WriteFile("T.QST", testing::BankText({"!1 New", "#:C", "@NEW"}));
  ASSERT_TRUE(FindQuestion("T.QST", 1, block, answer));
  EXPECT_EQ(block.questionCaption, "NEW");
  EXPECT_EQ(answer, "C");
}

TEST_F(ExamQuestionBankTest, AnOverlongBlockKeepsItsRoomAndStillEndsAtItsEndLine) {
  std::vector<std::string> lines = {"!1 Long"};
  for (int i = 0; i < 400; ++i) lines.push_back("line " + std::to_string(i));
  lines.push_back("#:D");
  lines.push_back("@LONG");
  WriteFile("T.QST", testing::BankText(lines));
  QuestionBlock block;
  std::string answer;
  ASSERT_TRUE(FindQuestion("T.QST", 1, block, answer));
  EXPECT_EQ(static_cast<int>(block.questionLines.size()), kQuestionLinesRoom);
  EXPECT_EQ(block.droppedLines, 403 - kQuestionLinesRoom);
  EXPECT_EQ(block.questionLines.back(), "line 298");
  EXPECT_EQ(answer, "D");
  EXPECT_EQ(block.questionCaption, "LONG");
  EXPECT_EQ(block.endLine, 403);
}

TEST_F(ExamQuestionBankTest, StartingNumberComesFromTheFirstHeader) {
  struct Case {
    std::vector<std::string> bank;
    bool found;
    double number;
    int line;
  };
  const Case cases[] = {
      {{"Title", "  notes", "!5. Five", "@C5", "!6 Six"}, true, 5, 3},
      {{"no header here", "#:A", "@C"}, false, 0, 0},
      {{"!99999 far out", "@C"}, true, 99999, 1},
  };
  for (const Case& c : cases) {
    WriteFile("T.QST", testing::BankText(c.bank));
    double number = -1;
    int line = 0;
    EXPECT_EQ(FindStartingNumber("T.QST", number, line), c.found) << c.bank[0];
    if (!c.found) continue;
    EXPECT_EQ(number, c.number) << c.bank[0];
    EXPECT_EQ(line, c.line) << c.bank[0];
  }
  double number = 0;
  int line = 0;
  EXPECT_FALSE(FindStartingNumber("MISSING.QST", number, line));
}

TEST(ExamQuestionNumber, HeaderTextReadsAsARoundedNumber) {
  struct Case {
    const char* header;
    double number;
  };
  const Case cases[] = {
      {"!1. Which", 1}, {"!12:the rest", 12}, {"!!3", 3},
      {"! 4 x", 4},     {"!1 2 blanks", 12},  {"!2.5", 2},
      {"!3.5", 4},      {"!-5 back", -5},     {"!abc", 0},
      {"!", 0},         {"!1E2 x", 100},      {"!7.E", 7},
      {"!1. Each", 1},  {"!99999", 99999},    {"!+8", 8},
      {"!.6", 1},
  };
  for (const Case& c : cases) EXPECT_EQ(QuestionNumberOf(c.header), c.number) << c.header;
}

TEST(ExamQuestionNumber, SixteenBitRangeAndSearchText) {
  EXPECT_TRUE(FitsQuestionNumber(32767));
  EXPECT_TRUE(FitsQuestionNumber(-32768));
  EXPECT_FALSE(FitsQuestionNumber(32768));
  EXPECT_FALSE(FitsQuestionNumber(-32769));
  EXPECT_FALSE(FitsQuestionNumber(1e300 * 1e300));
  EXPECT_EQ(HeaderSearchText(7), "!7");
  EXPECT_EQ(HeaderSearchText(-2), "!-2");
}

// The header search looks at the line as read; it must agree with testing
// the cleaned line.
TEST(ExamHeaderMatch, AgreesWithMatchingTheCleanedLine) {
  const std::vector<std::string> lines = {"!1",     "!12 x",  "  !1", "\t!1 ", "!",
                                          " !",     "!2",     "x!1",  "",      " ",
                                          "\x1a!1", "!1\x1a", "! 1",  "!10",   "\r\n!1"};
  for (const std::string& raw : lines) {
    std::string cleaned = raw;
    STRIPBLK(cleaned);
    EXPECT_EQ(CleanedLineBeginsWith(raw, "!1"), cleaned.starts_with("!1")) << "[" << raw << "]";
  }
}

}  // namespace
}  // namespace velmora
