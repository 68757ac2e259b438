// A question laid out for the simulator's window, and the elements the menu
// offers when nothing has been imported.
#include <gtest/gtest.h>

#include "study/simulator_fixture.h"
#include "study/simulator_screen.h"

namespace velmora::study_test {
namespace {

Question MadeUp(std::vector<std::string> text, std::vector<std::string> choices,
                std::string figure = "") {
  Question q;
  q.id = "T1A01";
  q.text = std::move(text);
  for (std::size_t i = 0; i < choices.size(); ++i)
    q.choices.push_back({static_cast<char>('A' + i), choices[i]});
  q.figure = std::move(figure);
  q.key = 'A';
  return q;
}

TEST(QuestionLayout, TextWrapsToTheWindowAndChoicesHangUnderTheirLetter) {
  const std::string words = "word word word word word word word word word word word word word";
  const QuestionLayout layout = LayOutQuestion(
      MadeUp({"In Figure T-1,", words + " " + words}, {words + " " + words, "B"}, "T-1"));
  ASSERT_GE(layout.lines.size(), 6u);
  for (const std::string& line : layout.lines) EXPECT_LE(line.size(), 74u) << line;
  EXPECT_EQ(layout.lines[0].rfind("In Figure T-1, word", 0), 0u);
  EXPECT_EQ(layout.lines[2], "(see Figure T-1)");
  EXPECT_EQ(layout.lines[3], "");
  ASSERT_EQ(layout.choiceLine, (std::vector<int>{4, 6}));
  EXPECT_EQ(layout.lines[4].rfind("A. word", 0), 0u);
  EXPECT_EQ(layout.lines[5].rfind("   word", 0), 0u);
  EXPECT_EQ(layout.lines[6], "B. B");
}

TEST(QuestionLayout, AtMostTwelveLinesTheGapGoingFirst) {
  std::vector<std::string> choices(7, "a choice");
  // 5 lines of text and 7 choices fill the window without the blank line.
  const std::string line(70, 'x');
  QuestionLayout layout = LayOutQuestion(MadeUp({line, line, line, line, line}, choices));
  EXPECT_EQ(layout.lines.size(), 12u);
  EXPECT_EQ(layout.choiceLine.front(), 5);
  layout = LayOutQuestion(MadeUp({line, line, line, line, line, line, line}, choices));
  EXPECT_EQ(layout.lines.size(), 12u);
}

class ShippedBanksTest : public testing::BasicAppTest<SnapshotPlatform> {
 protected:
  bool Run(const std::string& keys) {
    for (char c : keys) platform.Wait(1).Key(static_cast<std::uint8_t>(c));
    platform.snapshots.clear();
    return !testing::RunUntilScriptEnds([&] { RunExamSimulator(app); });
  }
};

TEST_F(ShippedBanksTest, ElementsWithoutAnImportUseTheBanksOrSayThereIsNoPool) {
  WriteFile("TECH.QST", testing::BankText({"A made-up bank", "!1. Which?", "A. This", "B. That",
                                           "#Answer:B", "@T1A-01", "!2. And which?", "A. This",
                                           "B. That", "#Answer:A", "@T1B-01"}));
  EXPECT_TRUE(Run("EMTM\x1b"));
  auto shown = [&](const std::string& text) {
    for (const ScreenImage& image : platform.snapshots)
      for (int row = 1; row <= kRows; ++row)
        if (RowOf(image, row).find(text) != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(shown("Technician (element 2)    program's banks, 2 questions"));
  // This run opened no history.
  EXPECT_TRUE(shown("Answers are not recorded this time."));
  EXPECT_TRUE(shown("General (element 3)       no pool: press I to import one"));
  EXPECT_TRUE(shown("Element: Extra (element 4)"));
  EXPECT_TRUE(shown("Extra: no pool: import one first"));
  // Too few groups for an exam: why, in words that wrap in the window.
  EXPECT_TRUE(shown("No mock exam from this pool: subelement T1 asks 6 questions but has"));
  EXPECT_TRUE(shown(" 2 groups "));
}

}  // namespace
}  // namespace velmora::study_test
