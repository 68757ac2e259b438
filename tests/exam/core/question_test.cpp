#include "exam/core/question.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exam/core/bank_reader.h"
#include "support/test_app.h"

namespace velmora {
namespace {

using testing::TempDirTest;

TEST(PoolIdTest, CaptionsAndPoolIdsGiveTheirParts) {
  struct Case {
    const char* text;
    bool valid;
    char element;
    int subelement;
    char group;
    const char* serial;
  };
  const Case cases[] = {
      {"T5A-07", true, 'T', 5, 'A', "07"},   {"G1C-04", true, 'G', 1, 'C', "04"},
      {"T1A-V07", true, 'T', 1, 'A', "V07"}, {"E9H12", true, 'E', 9, 'H', "12"},
      {"T0A01", true, 'T', 0, 'A', "01"},    {"N1A-1", true, 'N', 1, 'A', "1"},
      {"T5A", false, 0, 0, 0, ""},           {"T5A-", false, 0, 0, 0, ""},
      {"T5A-V", false, 0, 0, 0, ""},         {"t5A07", false, 0, 0, 0, ""},
      {"T5a07", false, 0, 0, 0, ""},         {"TXA07", false, 0, 0, 0, ""},
      {"T5A--07", false, 0, 0, 0, ""},       {"T5A-07x", false, 0, 0, 0, ""},
      {"T5A 07", false, 0, 0, 0, ""},        {"", false, 0, 0, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<PoolId> id = ParsePoolId(c.text);
    ASSERT_EQ(id.has_value(), c.valid);
    if (!c.valid) continue;
    EXPECT_EQ(id->element, c.element);
    EXPECT_EQ(id->subelement, c.subelement);
    EXPECT_EQ(id->group, c.group);
    EXPECT_EQ(id->serial, c.serial);
  }
  EXPECT_EQ(GroupOf(*ParsePoolId("T1A-V07")), "T1A");
  EXPECT_EQ(SubelementOf(*ParsePoolId("G0B11")), "G0");
}

TEST(QuestionPartsTest, ChoiceLinesAndFigureReferences) {
  struct Choice {
    const char* line;
    char letter;
    const char* text;
  };
  for (const Choice& c : std::vector<Choice>{{"A. first", 'A', "first"},
                                             {"B) second", 'B', "second"},
                                             {"(C) third", 'C', "third"},
                                             {"D - fourth", 'D', "fourth"},
                                             {"E:fifth", 'E', "fifth"},
                                             {"A dipole", 'A', "dipole"},
                                             {"A's", 0, ""},
                                             {"Amp", 0, ""},
                                             {"a. lower", 0, ""},
                                             {"(AB) x", 0, ""},
                                             {"B", 0, ""}}) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(ChoiceLetterOf(c.line), c.letter);
    if (c.letter) {
      EXPECT_EQ(ChoiceTextOf(c.line), c.text);
    }
  }
  struct Figure {
    const char* text;
    const char* figure;
  };
  for (const Figure& f : std::vector<Figure>{{"What is part 3 in Figure T-1?", "T-1"},
                                             {"In figure G7-1, which", "G7-1"},
                                             {"see FIGURE  E6-3.", "E6-3"},
                                             {"The maker's gain figure for the antenna", ""},
                                             {"Figure T1 shows", ""},
                                             {"configure T-1 first", ""},
                                             {"Figure T-", ""}}) {
    SCOPED_TRACE(f.text);
    EXPECT_EQ(FindFigureReference(f.text), f.figure);
  }
}

class BankReaderTest : public TempDirTest {};

TEST_F(BankReaderTest, BlocksBecomeQuestionsInFileOrder) {
  WriteFile("B.QST", testing::BankText({
                         "A preamble line",
                         "!1. Which wire in Figure T-2 is the",
                         "ground lead?",
                         "A. The red one",
                         "B. The green one, which",
                         "runs to the rod",
                         "C. The blue one",
                         "#Answer:B:97.3(a)",
                         "@T2B-V07",
                         "between blocks",
                         "!2) Unfinished?",
                         "A. yes",
                         "!3: Last one?",
                         "(A) yes",
                         "(B) no",
                         "#:A",
                         "#Answer:H",
                         "@N1A-1",
                         "!4 No end",
                     }));
  const std::optional<std::vector<Question>> read = ReadBankQuestions("B.QST");
  ASSERT_TRUE(read);
  ASSERT_EQ(read->size(), 2u);
  const Question& first = (*read)[0];
  EXPECT_EQ(first.number, 1);
  EXPECT_EQ(first.id, "T2B-V07");
  EXPECT_EQ(first.element, 'T');
  EXPECT_EQ(first.subelement, 2);
  EXPECT_EQ(first.group, 'B');
  EXPECT_EQ(first.text,
            (std::vector<std::string>{"Which wire in Figure T-2 is the", "ground lead?"}));
  ASSERT_EQ(first.choices.size(), 3u);
  EXPECT_EQ(first.choices[1].letter, 'B');
  EXPECT_EQ(first.choices[1].text, "The green one, which runs to the rod");
  EXPECT_EQ(first.key, 'B');
  EXPECT_EQ(first.rule, "97.3(a)");
  EXPECT_EQ(first.figure, "T-2");
  EXPECT_EQ(first.firstLine, 2);
  EXPECT_EQ(first.lastLine, 9);
  // The last answer line counts, and "H" is no key.
  const Question& last = (*read)[1];
  EXPECT_EQ(last.number, 3);
  EXPECT_EQ(last.text, std::vector<std::string>{"Last one?"});
  EXPECT_EQ(last.key, 0);
  EXPECT_EQ(last.rule, "");
  EXPECT_EQ(last.element, 'N');
  EXPECT_FALSE(ReadBankQuestions("NONE.QST"));
}

// The banks the program ships read as whole questions: four choices and a
// key among them, a caption that is a pool-style id.
TEST(BankReaderShippedBanks, EveryBlockIsACompleteQuestion) {
  for (const char* name :
       {"NOVICE.QST", "NOVICE2.QST", "TECH.QST", "TECH2.QST", "GENERAL.QST", "GENERAL2.QST"}) {
    SCOPED_TRACE(name);
    const std::optional<std::vector<Question>> read =
        ReadBankQuestions(std::string(VELMORA_SOURCE_DIR "/data/") + name);
    ASSERT_TRUE(read);
    EXPECT_GE(read->size(), 100u);
    int number = 0;
    for (const Question& q : *read) {
      SCOPED_TRACE(q.id);
      EXPECT_EQ(q.number, ++number);
      EXPECT_NE(q.element, 0);
      EXPECT_FALSE(q.text.empty());
      EXPECT_EQ(q.choices.size(), 4u);
      EXPECT_TRUE(q.key >= 'A' && q.key <= 'D');
    }
  }
}

}  // namespace
}  // namespace velmora
