#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "exam/core/bank_check.h"
#include "support/test_app.h"
#include "support/tool_run.h"

namespace velmora {
namespace {

using testing::TempDirTest;

// A block that the checker finds nothing wrong with.
std::vector<std::string> Block(int n, const std::string& answer = "A") {
  const std::string id = std::to_string(n);
  return {"!" + id + ". Question " + id + "?",
          "A. first",
          "B. second",
          "C. third",
          "D. fourth",
          "#Answer:" + answer,
          "@T1A-" + id};
}

std::vector<std::string> Blocks(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

struct Expected {
  int line;
  std::string fragment;
};

class BankCheckTest : public TempDirTest {};

TEST_F(BankCheckTest, BrokenBanksAreReportedWithTheirLines) {
  struct Case {
    const char* what;
    std::vector<std::string> bank;
    int questions;
    std::vector<Expected> problems;
  };
  const std::vector<std::string> noChoiceC = {"!2 Two?", "A. a", "B. b", "#Answer:C", "@T-2"};
  std::vector<std::string> thirteenLines = {"!2 Two?"};
  for (int i = 0; i < 12; ++i) thirteenLines.push_back("line");
  thirteenLines.insert(thirteenLines.end(), {"A. a", "#Answer:A", "@T-2"});
  std::vector<std::string> longBlock = {"!1 One?", "A. a"};
  for (int i = 0; i < 310; ++i) longBlock.push_back("#:A");
  longBlock.push_back("@T-1");

  const Case cases[] = {
      {"a clean bank with a preamble",
       Blocks({{"A preamble", "  more of it"}, Block(1), Block(2)}),
       2,
       {}},
      {"a gap", Blocks({Block(1), Block(2), Block(4)}), 2, {{15, "question 3 is missing"}}},
      {"a wider gap", Blocks({Block(1), Block(5)}), 1, {{8, "questions 2 to 4 are missing"}}},
      {"a number used twice",
       Blocks({Block(1), Block(2), Block(2)}),
       2,
       {{15, "question 2 again (first at line 8)"}}},
      {"numbering that starts at 5",
       Blocks({Block(5), Block(6)}),
       2,
       {{1, "numbering starts at 5, not at 1"}}},
      {"a number out of order that begins with the next one's digits",
       Blocks({Block(1), Block(2), Block(30), Block(3)}),
       3,
       {{15, "question 30 follows question 2"}, {22, "question 3 follows question 30"}}},
      {"no answer line",
       Blocks({Block(1), {"!2 Two?", "A. a", "@T-2"}}),
       2,
       {{8, "no answer line: the answer of the question before would count"}}},
      {"an answer that is not a capital A to G",
       Blocks({Block(1, "b"), Block(2, "H")}),
       2,
       {{6, "answer \"b\" is not one letter A to G"}, {13, "answer \"H\" is not one letter"}}},
      {"an answer with a blank before it",
       Blocks({Block(1, " B")}),
       1,
       {{6, "answer \" B\" is not one letter"}}},
      {"an answer written without a colon",
       {"!1 One?", "A. a", "#A", "@T-1"},
       1,
       {{3, "answer \"\" is not one letter"}}},
      {"an answer that names no choice",
       Blocks({Block(1), noChoiceC}),
       2,
       {{11, "answer C names no choice"}}},
      {"choices written in other common forms",
       Blocks({Block(1),
               {"!2 Two?", "(A) a", "B: b", "C) c", "D - d", "#Answer:C", "@T-2"},
               {"!3 Three?", "(A) a", "(B) b", "#Answer:B", "@T-3"}}),
       3,
       {}},
      {"an end line missing before the next header, both blocks ending at one caption",
       {"!1 One?", "A. a", "#Answer:A", "!2 Two?", "A. a", "#Answer:A", "@" + std::string(19, 'c')},
       2,
       {{1, "no end line before the header at line 4: the question runs on to line 7"},
        {4, "this header is shown as part of the question before"},
        {6, "2 answer lines in one question"},
        {7, "has 19 characters"}}},
      {"an end line missing at the end",
       Blocks({Block(1), {"!2 Two?", "A. a", "#Answer:A"}}),
       1,
       {{8, "no end line before the end of the bank"}}},
      {"more lines to show than the window holds",
       Blocks({Block(1), thirteenLines}),
       2,
       {{8, "14 lines to show; the window holds 12"}}},
      {"a line too wide, counted after cleaning",
       Blocks({{"!1 One?", "A. " + std::string(71, 'x') + "   ", "B. " + std::string(72, 'y'),
                "#Answer:A", "@T-1"}}),
       1,
       {{3, "the line has 75 characters; the window shows 74"}}},
      {"captions too long for the answer box or the window",
       Blocks({{"!1 One?", "A. a", "#:A", "@" + std::string(19, 'c')},
               {"!2 Two?", "A. a", "#:A", "@" + std::string(75, 'c')},
               {"!3 Three?", "A. a", "#:A", "@"}}),
       3,
       {{4, "has 19 characters; the answer box shows at most 18"},
        {8, "has 75 characters; the answer box shows at most 18 and the question window 74"},
        {12, "the end line carries no caption"}}},
      {"no header at all", {"just", "text"}, 0, {{0, "no question header line"}}},
      {"a number outside 16 bits",
       Blocks({Block(99999)}),
       0,
       {{1, "question number 99999 is outside -32768 to 32767"}}},
      {"a header the search text cannot find",
       {"!01 One?", "A. a", "#:A", "@T-1"},
       0,
       {{1, "does not begin with \"!1\""}}},
      {"a line between two questions",
       Blocks({Block(1), {"#Answer:B"}, Block(2), {"", "trailing note"}}),
       2,
       {{8, "stands outside any question"}, {17, "stands outside any question"}}},
      {"a block longer than the room for its lines",
       longBlock,
       1,
       {{1, "the block has 313 lines; only the first 300 are kept"},
        {312, "310 answer lines in one question"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile("T.QST", testing::BankText(c.bank));
    const BankCheck check = CheckBank("T.QST");
    EXPECT_TRUE(check.readable);
    EXPECT_EQ(check.questions, c.questions);
    ASSERT_EQ(check.problems.size(), c.problems.size()) << [&] {
      std::string all;
      for (const BankProblem& p : check.problems)
        all += std::to_string(p.line) + ": " + p.message + "\n";
      return all;
    }();
    for (std::size_t i = 0; i < c.problems.size(); ++i) {
      EXPECT_EQ(check.problems[i].line, c.problems[i].line) << check.problems[i].message;
      EXPECT_NE(check.problems[i].message.find(c.problems[i].fragment), std::string::npos)
          << check.problems[i].message;
    }
  }
}

TEST_F(BankCheckTest, AMissingBankIsNotReadable) {
  EXPECT_FALSE(CheckBank("NONE.QST").readable);
}

// The banks the program ships: every one complete and clean.
TEST(BankCheckShippedBanks, AreCleanAndHoldAHundredQuestions) {
  for (const char* name :
       {"NOVICE.QST", "NOVICE2.QST", "TECH.QST", "TECH2.QST", "GENERAL.QST", "GENERAL2.QST"}) {
    SCOPED_TRACE(name);
    const BankCheck check = CheckBank(std::string(VELMORA_SOURCE_DIR "/data/") + name);
    ASSERT_TRUE(check.readable);
    EXPECT_GE(check.questions, 100);
    for (const BankProblem& p : check.problems) ADD_FAILURE() << p.line << ": " << p.message;
  }
}

// The command-line tool, as bank authors run it.
class BankCheckToolTest : public testing::ToolTest {
 protected:
  BankCheckToolTest() : ToolTest("velmora-bankcheck") {}
};

TEST_F(BankCheckToolTest, ExitStatusAndReportLines) {
  WriteFile("GOOD.QST", testing::BankText(Blocks({Block(1), Block(2)})));
  WriteFile("BAD.QST", testing::BankText(Blocks({Block(1), Block(3)})));
  std::string output;
  EXPECT_EQ(Run("GOOD.QST", output), 0);
  EXPECT_EQ(output, "GOOD.QST: 2 questions, 0 problems\n");
  EXPECT_EQ(Run("GOOD.QST BAD.QST", output), 1);
  EXPECT_NE(output.find("BAD.QST:8: question 2 is missing\n"), std::string::npos) << output;
  EXPECT_NE(output.find("BAD.QST: 1 question, 1 problem\n"), std::string::npos) << output;
  EXPECT_EQ(Run("--quiet GOOD.QST BAD.QST", output), 1);
  EXPECT_EQ(output, "BAD.QST:8: question 2 is missing\n");
  EXPECT_EQ(Run("GONE.QST", output), 1);
  EXPECT_EQ(output, "GONE.QST: cannot be read\n");
  EXPECT_EQ(Run("", output), 2);
  EXPECT_EQ(Run("--bogus GOOD.QST", output), 2);
}

// A bank full of problems lists the first 100 in line order, then counts
// the rest.
TEST_F(BankCheckToolTest, StopsListingAfterAHundredProblems) {
  std::vector<std::string> lines = Block(1);
  for (int i = 0; i < 150; ++i) lines.push_back("stray " + std::to_string(i));
  WriteFile("FULL.QST", testing::BankText(lines));
  std::string output;
  EXPECT_EQ(Run("FULL.QST", output), 1);
  std::vector<std::string> printed;
  for (std::size_t start = 0, end; (end = output.find('\n', start)) != std::string::npos;
       start = end + 1)
    printed.push_back(output.substr(start, end - start));
  ASSERT_EQ(printed.size(), 102u) << output;
  EXPECT_EQ(printed[0], "FULL.QST:8: the line stands outside any question and is never shown");
  EXPECT_EQ(printed[99], "FULL.QST:107: the line stands outside any question and is never shown");
  EXPECT_EQ(printed[100], "FULL.QST: ... and 50 more problems");
  EXPECT_EQ(printed[101], "FULL.QST: 1 question, 150 problems");
}

}  // namespace
}  // namespace velmora
