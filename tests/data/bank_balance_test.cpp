// The shipped question banks must teach radio, not test-taking tricks: the
// right answer may not stand out by its length, the answer letters may not
// follow a pattern, and no question may be asked twice in one element. The
// captions carry element, subelement and group, marked as our own numbering
// so that nobody takes them for an official pool number.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "exam/core/question_bank.h"
#include "support/test_app.h"

namespace velmora {
namespace {

// One question as a reader of the bank meets it.
struct Question {
  int number = 0;
  std::string text;
  std::vector<std::string> choices;  // in letter order, A first
  std::string key;
  std::string caption;
};

bool StartsChoice(const std::string& line, std::size_t index) {
  return line.size() >= 2 && line[0] == static_cast<char>('A' + index) && line[1] == '.';
}

std::string TrimmedFrom(const std::string& line, std::size_t from) {
  std::size_t start = from;
  while (start < line.size() && line[start] == ' ') ++start;
  return line.substr(start);
}

// The question text without its number, folded for comparison: lower case,
// single blanks.
std::string Folded(const std::string& text) {
  std::string folded;
  for (const char c : text) {
    if (c == ' ') {
      if (!folded.empty() && folded.back() != ' ') folded += ' ';
    } else {
      folded += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
  }
  while (!folded.empty() && folded.back() == ' ') folded.pop_back();
  return folded;
}

// Reads the bank the way the practice test walks it: from its first number
// on, one block after another until a number has no block. A line that does
// not start the next choice continues the text before it.
std::vector<Question> ReadQuestions(const std::string& bank) {
  std::vector<Question> questions;
  double first = 0;
  int headerLine = 0;
  if (!FindStartingNumber(bank, first, headerLine) || !FitsQuestionNumber(first)) return questions;
  std::string key;
  for (int n = static_cast<int>(first); n <= 32767; ++n) {
    QuestionBlock block;
    key.clear();
    if (!FindQuestion(bank, n, block, key)) break;
    Question& q = questions.emplace_back();
    q.number = n;
    q.key = key;
    q.caption = block.questionCaption;
    for (const ShownLine& shown : ShownLinesOf(block)) {
      const std::string& line = *shown.text;
      if (shown.index == 0) {
        const std::size_t dot = line.find('.');
        q.text = TrimmedFrom(line, dot == std::string::npos ? 0 : dot + 1);
      } else if (StartsChoice(line, q.choices.size())) {
        q.choices.push_back(TrimmedFrom(line, 2));
      } else if (q.choices.empty()) {
        q.text += " " + line;
      } else {
        q.choices.back() += " " + line;
      }
    }
  }
  return questions;
}

// Where the key stands by length among the choices of one question.
enum class KeyLength { kLongest, kShortest, kNeither };

KeyLength KeyLengthOf(const Question& q, std::size_t keyIndex) {
  bool longest = true;
  bool shortest = true;
  const std::size_t keyLength = q.choices[keyIndex].size();
  for (std::size_t i = 0; i < q.choices.size(); ++i) {
    if (i == keyIndex) continue;
    if (q.choices[i].size() >= keyLength) longest = false;
    if (q.choices[i].size() <= keyLength) shortest = false;
  }
  return longest ? KeyLength::kLongest : (shortest ? KeyLength::kShortest : KeyLength::kNeither);
}

// A caption of our own numbering: group (element letter, subelement digit,
// group letter), "-V" and the number within the group, as T1A-V07.
bool IsOurCaption(const std::string& caption, char element) {
  return caption.size() == 7 && caption[0] == element &&
         std::isdigit(static_cast<unsigned char>(caption[1])) && caption[2] >= 'A' &&
         caption[2] <= 'Z' && caption.compare(3, 2, "-V") == 0 &&
         std::isdigit(static_cast<unsigned char>(caption[5])) &&
         std::isdigit(static_cast<unsigned char>(caption[6]));
}

constexpr int kMostKeyLongestPercent = 30;
constexpr int kLeastKeyShortestPercent = 15;
constexpr int kKeyShareSlackPoints = 2;
constexpr int kLongestKeyRun = 3;

// Everything that gives a bank's answers away or repeats a question. Texts
// seen in other banks of the same element are in seen (folded text to where
// it was asked), and this bank's questions are added to it.
std::vector<std::string> BalanceFaults(const std::string& name,
                                       const std::vector<Question>& questions, char element,
                                       std::map<std::string, std::string>& seen) {
  std::vector<std::string> faults;
  const int total = static_cast<int>(questions.size());
  if (total == 0) return {name + ": no questions"};
  int keyLongest = 0;
  int keyShortest = 0;
  std::map<char, int> keyCount;
  int run = 0;
  char previous = 0;
  std::map<std::string, int> captions;
  for (const Question& q : questions) {
    const std::string where = name + " question " + std::to_string(q.number) + ": ";
    const std::size_t keyIndex = q.key.size() == 1 ? static_cast<std::size_t>(q.key[0] - 'A') : 99;
    if (q.choices.size() != 4) {
      faults.push_back(where + std::to_string(q.choices.size()) + " choices, not four");
    } else if (keyIndex >= q.choices.size()) {
      faults.push_back(where + "key \"" + q.key + "\" is not one of the choices");
    } else {
      const KeyLength length = KeyLengthOf(q, keyIndex);
      keyLongest += length == KeyLength::kLongest;
      keyShortest += length == KeyLength::kShortest;
      ++keyCount[q.key[0]];
      run = q.key[0] == previous ? run + 1 : 1;
      previous = q.key[0];
      if (run == kLongestKeyRun + 1)
        faults.push_back(where + "key " + q.key + " for the " + std::to_string(run) +
                         "th time in a row");
    }
    if (!IsOurCaption(q.caption, element))
      faults.push_back(where + "caption \"" + q.caption + "\" is not group, -V and two digits");
    else if (++captions[q.caption] == 2)
      faults.push_back(where + "caption " + q.caption + " given twice");
    const auto [earlier, fresh] =
        seen.emplace(Folded(q.text), name + " question " + std::to_string(q.number));
    if (!fresh) faults.push_back(where + "same text as " + earlier->second);
  }
  const std::string of = " of " + std::to_string(total) + " questions";
  if (keyLongest * 100 > kMostKeyLongestPercent * total)
    faults.push_back(name + ": the key is the longest choice in " + std::to_string(keyLongest) +
                     of + ", more than " + std::to_string(kMostKeyLongestPercent) + " %");
  if (keyShortest * 100 < kLeastKeyShortestPercent * total)
    faults.push_back(name + ": the key is the shortest choice in only " +
                     std::to_string(keyShortest) + of + ", less than " +
                     std::to_string(kLeastKeyShortestPercent) + " %");
  for (const char letter : {'A', 'B', 'C', 'D'}) {
    const int count = keyCount[letter];
    if (std::abs(count * 100 - 25 * total) > kKeyShareSlackPoints * total)
      faults.push_back(name + ": key " + std::string(1, letter) + " in " + std::to_string(count) +
                       of + ", more than " + std::to_string(kKeyShareSlackPoints) +
                       " points from 25 %");
  }
  return faults;
}

// The banks this guard covers, each with its element's caption letter. The
// banks of one element are checked together, so a question asked in one
// half of the element is not asked again in the other.
struct GuardedBank {
  const char* file;
  char element;
};
constexpr GuardedBank kGuardedBanks[] = {
    {"TECH.QST", 'T'},
    {"TECH2.QST", 'T'},
    {"GENERAL.QST", 'G'},
    {"GENERAL2.QST", 'G'},
    // The entry-level banks, a series of their own below the Technician's.
    {"NOVICE.QST", 'N'},
    {"NOVICE2.QST", 'N'},
};

TEST(ShippedBankBalance, KeysStandOutNeitherByLengthNorByLetter) {
  std::map<char, std::map<std::string, std::string>> seenByElement;
  for (const GuardedBank& bank : kGuardedBanks) {
    SCOPED_TRACE(bank.file);
    const auto questions = ReadQuestions(std::string(VELMORA_SOURCE_DIR "/data/") + bank.file);
    EXPECT_GE(questions.size(), 100u);
    for (const std::string& fault :
         BalanceFaults(bank.file, questions, bank.element, seenByElement[bank.element]))
      ADD_FAILURE() << fault;
  }
}

// Small banks of our own, each with one way of giving answers away.
class BankBalanceTest : public testing::TempDirTest {};

struct Item {
  std::string text;
  std::vector<std::string> choices;
  char key;
  std::string caption;
};

// The key of an item and its choices: every wrong choice as long as the
// others, the key as long as they are or, when short, shorter than all.
void SetKey(Item& item, char key, bool shortKey) {
  item.key = key;
  item.choices = {"wrong", "wrong", "wrong", "wrong"};
  item.choices[key - 'A'] = shortKey ? "ok" : "right";
}

// Sixteen questions, keys A to D four times over, three short keys: nothing
// to find, and one step from each limit.
std::vector<Item> BalancedItems() {
  std::vector<Item> items;
  for (int i = 0; i < 16; ++i) {
    Item& item = items.emplace_back();
    item.text = "Question number " + std::to_string(i + 1) + "?";
    item.caption = std::string(i < 9 ? "T1A-V0" : "T1A-V") + std::to_string(i + 1);
    SetKey(item, static_cast<char>('A' + i % 4), i < 3);
  }
  return items;
}

std::string BankOf(const std::vector<Item>& items) {
  std::vector<std::string> lines = {"A bank for the balance guard"};
  for (std::size_t i = 0; i < items.size(); ++i) {
    lines.push_back("!" + std::to_string(i + 1) + ". " + items[i].text);
    for (std::size_t c = 0; c < items[i].choices.size(); ++c)
      lines.push_back(std::string(1, static_cast<char>('A' + c)) + ". " + items[i].choices[c]);
    lines.push_back("#Answer:" + std::string(1, items[i].key));
    lines.push_back("@" + items[i].caption);
  }
  return testing::BankText(lines);
}

TEST_F(BankBalanceTest, FindsEachWayOfGivingTheAnswerAway) {
  struct Case {
    const char* what;
    void (*spoil)(std::vector<Item>&);
    const char* fault;  // a fragment of the one expected fault, empty for none
  };
  const Case cases[] = {
      {"balanced", [](std::vector<Item>&) {}, ""},
      {"the key longest in five of sixteen",
       [](std::vector<Item>& items) {
         for (int i = 3; i < 8; ++i) items[i].choices[i % 4] = "the right one";
       },
       "longest choice in 5 of 16"},
      {"the key shortest in two of sixteen",
       [](std::vector<Item>& items) { items[0].choices[0] = "right"; },
       "shortest choice in only 2 of 16"},
      {"one letter too often", [](std::vector<Item>& items) { SetKey(items[15], 'A', false); },
       "key A in 5 of 16"},
      {"a run of four",
       [](std::vector<Item>& items) {
         const char keys[] = "AAAABCDBCDBCDBCD";
         for (int i = 0; i < 16; ++i) SetKey(items[i], keys[i], i < 3);
       },
       "question 4: key A for the 4th time in a row"},
      {"an official-looking caption", [](std::vector<Item>& items) { items[3].caption = "T1A-04"; },
       "caption \"T1A-04\""},
      {"a caption of another element",
       [](std::vector<Item>& items) { items[3].caption = "G1A-V04"; }, "caption \"G1A-V04\""},
      {"a caption twice", [](std::vector<Item>& items) { items[3].caption = "T1A-V01"; },
       "question 4: caption T1A-V01 given twice"},
      {"a question asked twice",
       [](std::vector<Item>& items) { items[5].text = "question  NUMBER 2?"; },
       "question 6: same text as T.QST question 2"},
      {"three choices", [](std::vector<Item>& items) { items[4].choices.pop_back(); },
       "question 5: 3 choices"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto items = BalancedItems();
    c.spoil(items);
    WriteFile("T.QST", BankOf(items));
    std::map<std::string, std::string> seen;
    const auto faults = BalanceFaults("T.QST", ReadQuestions("T.QST"), 'T', seen);
    std::string all;
    for (const std::string& fault : faults) all += fault + "\n";
    if (*c.fault == '\0') {
      EXPECT_EQ(all, "");
    } else {
      ASSERT_FALSE(faults.empty()) << "nothing found";
      EXPECT_NE(all.find(c.fault), std::string::npos) << all;
    }
  }
}

// A continued line belongs to the text before it, so a long choice is
// measured whole and a long question compared whole.
TEST_F(BankBalanceTest, ContinuedLinesBelongToTheTextBeforeThem) {
  WriteFile("T.QST",
            testing::BankText({"!1. A question that", "goes on?", "A. short", "B. a long", "choice",
                               "C. mid one", "D. tiny", "#Answer:B", "@T1A-V01"}));
  const auto questions = ReadQuestions("T.QST");
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_EQ(questions[0].text, "A question that goes on?");
  ASSERT_EQ(questions[0].choices.size(), 4u);
  EXPECT_EQ(questions[0].choices[1], "a long choice");
  EXPECT_EQ(KeyLengthOf(questions[0], 1), KeyLength::kLongest);
}

// Banks of one element share their questions; another element's may repeat
// them.
TEST_F(BankBalanceTest, RepeatsCountWithinOneElement) {
  WriteFile("ONE.QST", BankOf(BalancedItems()));
  WriteFile("TWO.QST", BankOf(BalancedItems()));
  std::map<std::string, std::string> seen;
  EXPECT_TRUE(BalanceFaults("ONE.QST", ReadQuestions("ONE.QST"), 'T', seen).empty());
  const auto again = BalanceFaults("TWO.QST", ReadQuestions("TWO.QST"), 'T', seen);
  ASSERT_EQ(again.size(), 16u);
  EXPECT_NE(again[0].find("same text as ONE.QST question 1"), std::string::npos) << again[0];
  std::map<std::string, std::string> otherElement;
  EXPECT_TRUE(BalanceFaults("TWO.QST", ReadQuestions("TWO.QST"), 'T', otherElement).empty());
}

}  // namespace
}  // namespace velmora
