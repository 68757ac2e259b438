#include "exam/core/bank_cursor.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "support/test_app.h"

namespace velmora {
namespace {

using testing::BankText;
using testing::TempDirTest;

// Everything a lookup gives.
struct Lookup {
  bool found = false;
  std::vector<std::string> lines;
  std::string caption, answer;
  int headerLine = 0, endLine = 0, answerLine = 0;
  bool operator==(const Lookup&) const = default;
};

// Runs one lookup, the answer starting as "X", and keeps what it gave.
template <typename Find>
Lookup Run(Find find) {
  Lookup l;
  QuestionBlock block;
  l.answer = "X";
  l.found = find(block, l.answer);
  l.lines = block.questionLines;
  l.caption = block.questionCaption;
  l.headerLine = block.headerLine, l.endLine = block.endLine, l.answerLine = block.answerLine;
  return l;
}

Lookup FromTop(const std::string& bank, int number) {
  return Run([&](QuestionBlock& b, std::string& a) { return FindQuestion(bank, number, b, a); });
}

Lookup Through(BankCursor& cursor, const std::string& bank, int number) {
  return Run([&](QuestionBlock& b, std::string& a) {
    return FindQuestionFrom(cursor, bank, number, b, a);
  });
}

// A bank whose headers come out of order and in forms that the first-match
// rule must get right: a number that begins a longer one, a repeated
// number, a header inside another block, leading blanks, a header whose
// block never ends, and lines with a lone "!".
const std::vector<std::string> kTrickyBank = {
    "A preamble line",
    "!",
    "!30. Thirty",
    "#:A",
    "@C30",
    "  !3. Three, after blanks",
    "#:B",
    "@C3",
    "!12. Twelve",
    "! not a header of any number",
    "!2. Inside twelve",
    "#:C",
    "@C12",
    "!2. Two",
    "#:D",
    "@C2",
    "!03. Three with a zero",
    "#:A",
    "@C03",
    "! 4. Four after a blank",
    "#:B",
    "@C4",
    "!1. One",
    "#:C",
    "@C1",
    "!3. Three again",
    "#:D",
    "@C3b",
    "!7. Seven, never ended",
    "#:A",
};

class BankCursorTest : public TempDirTest {};

TEST_F(BankCursorTest, FindsWhatASearchFromTheFirstLineFinds) {
  WriteFile("TRICKY.QST", BankText(kTrickyBank));
  // In order as a test asks, backwards, and jumping about, each with a
  // fresh cursor and with one kept over the whole sequence.
  const std::vector<std::vector<int>> orders = {
      {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 30, 31},
      {31, 30, 12, 7, 4, 3, 2, 1, 0, -3},
      {3, 30, 3, 2, 12, 1, 12, 7, 2, 40},
  };
  for (const std::vector<int>& order : orders) {
    BankCursor cursor;
    for (int number : order) {
      const Lookup want = FromTop("TRICKY.QST", number);
      EXPECT_EQ(Through(cursor, "TRICKY.QST", number), want) << "question " << number;
      BankCursor fresh;
      EXPECT_EQ(Through(fresh, "TRICKY.QST", number), want) << "question " << number;
    }
  }
  // A missing bank finds nothing and leaves the cursor usable.
  BankCursor cursor;
  EXPECT_FALSE(Through(cursor, "NOSUCH.QST", 1).found);
  EXPECT_EQ(Through(cursor, "TRICKY.QST", 3), FromTop("TRICKY.QST", 3));
}

std::vector<std::string> NumberedBank(int count, const std::string& answer) {
  std::vector<std::string> lines = {"Preamble"};
  for (int n = 1; n <= count; ++n) {
    const std::string id = std::to_string(n);
    lines.insert(lines.end(), {"!" + id + ". Question " + id, "A. yes", "B. no",
                               "#Answer:" + answer, "@T-" + id});
  }
  return lines;
}

// The same bytes but for one digit: the first block now claims number 2,
// which a search from the first line finds before the real one.
std::string FirstHeaderRenamed() {
  std::vector<std::string> lines = NumberedBank(9, "A");
  lines[1] = "!2. Question 1";
  return BankText(lines);
}

// The test runs in its own directory.
void Write(const std::string& name, const std::string& bytes) {
  std::ofstream(name, std::ios::binary) << bytes;
}

// Gives the file the times it had, so that only its content tells.
void SetTimes(const std::string& name, const struct stat& st) {
  const timespec times[2] = {st.st_atim, st.st_mtim};
  ASSERT_EQ(::utimensat(AT_FDCWD, name.c_str(), times, 0), 0);
}

TEST_F(BankCursorTest, ABankChangedBetweenTwoQuestionsIsSeen) {
  struct Case {
    const char* what;
    // Changes the bank after questions 1 to 4 were found.
    void (*change)();
  };
  const Case cases[] = {
      {"a block put in front, the file grows",
       [] {
         std::vector<std::string> lines = NumberedBank(9, "A");
         lines.insert(lines.begin() + 1, {"!5. Moved up", "#:C", "@NEW5"});
         Write("BANK.QST", BankText(lines));
       }},
      {"replaced by a file of the same size under the same name",
       [] {
         Write("NEW.QST", FirstHeaderRenamed());
         ASSERT_EQ(std::rename("NEW.QST", "BANK.QST"), 0);
       }},
      {"rewritten in place with the same size, its times put back",
       [] {
         struct stat st;
         ASSERT_EQ(::stat("BANK.QST", &st), 0);
         Write("BANK.QST", FirstHeaderRenamed());
         SetTimes("BANK.QST", st);
       }},
      {"cut short before the question", [] { Write("BANK.QST", BankText(NumberedBank(4, "A"))); }},
      {"removed", [] { ASSERT_EQ(std::remove("BANK.QST"), 0); }},
  };
  for (const Case& c : cases) {
    WriteFile("BANK.QST", BankText(NumberedBank(9, "A")));
    BankCursor cursor;
    for (int n = 1; n <= 4; ++n) ASSERT_TRUE(Through(cursor, "BANK.QST", n).found) << n;
    ASSERT_EQ(FromTop("BANK.QST", 2).caption, "T-2");
    c.change();
    for (int n : {5, 6, 2, 9}) {
      EXPECT_EQ(Through(cursor, "BANK.QST", n), FromTop("BANK.QST", n))
          << c.what << ", question " << n;
    }
  }
}

TEST_F(BankCursorTest, LineNumbersAndEndsOfEveryKindCarryOver) {
  // LF alone, CR LF, a last line without an end, a block across the first
  // 64 KB read: the places and lines found match the search from the top.
  std::string text = "pre\n";
  for (int n = 1; n <= 1500; ++n) {
    const std::string id = std::to_string(n);
    const char* end = n % 2 ? "\r\n" : "\n";
    text += "!" + id + " Q" + std::string(static_cast<std::size_t>(n % 40), '.') + end;
    text += "#:B" + std::string(end) + "@E" + id + end;
  }
  text += "!1501 last\n#:C\n@E1501";
  WriteFile("ENDS.QST", text);
  BankCursor cursor;
  for (int n = 1; n <= 1502; ++n) {
    const Lookup want = FromTop("ENDS.QST", n);
    ASSERT_EQ(Through(cursor, "ENDS.QST", n), want) << n;
  }
}

}  // namespace
}  // namespace velmora
