// The exam simulator driven by keys on the headless platform, on a made-up
// pool imported into the test's directory.
#include <gtest/gtest.h>

#include <algorithm>

#include "study/core/review_missed.h"
#include "study/simulator_fixture.h"

namespace velmora::study_test {
namespace {

const std::vector<MadeUpQuestion> kPool = MadeUpQuestions();

char WrongKey(const MadeUpQuestion& q) {
  return static_cast<char>('A' + (q.key - 'A' + 1) % 4);
}

TEST_F(SimulatorTest, AnExamIsRecordedOnlyWhenHandedIn) {
  Keys("M" + AnswerKeys(kPool));
  EXPECT_FALSE(RunSimulator());
  EXPECT_TRUE(OnScreen("Hand in the exam now?")) << Screen();
  EXPECT_TRUE(OnScreen("35 of 35 questions answered.")) << Screen();
  EXPECT_TRUE(Answers().empty());
}

TEST_F(SimulatorTest, AMockExamAnsweredRightPasses) {
  Keys("M" + AnswerKeys(kPool) + "\r");
  EXPECT_FALSE(RunSimulator());
  EXPECT_TRUE(OnScreen("PASSED")) << Screen();
  EXPECT_TRUE(OnScreen("35 of 35 right; 26 are needed to pass."));
  EXPECT_TRUE(OnScreen("No question missed."));
  EXPECT_TRUE(OnScreen("T1           6 of 6"));
  EXPECT_TRUE(OnScreen("T0           3 of 3"));

  const std::vector<AnswerRow> answers = Answers();
  ASSERT_EQ(answers.size(), kPool.size());
  for (std::size_t i = 0; i < answers.size(); ++i) {
    EXPECT_EQ(answers[i].question, kPool[i].id);
    EXPECT_TRUE(answers[i].correct);
    EXPECT_EQ(answers[i].mode, AnswerMode::Mock);
    EXPECT_EQ(answers[i].element, 2);
    EXPECT_EQ(answers[i].group, kPool[i].id.substr(0, 3));
    EXPECT_EQ(answers[i].session, answers[0].session);
  }
}

TEST_F(SimulatorTest, QuestionsShowTheirPoolIdAndNoVerdictUntilTheEnd) {
  Keys("M");
  Keys(std::string(1, WrongKey(kPool[0])));
  Extended(scan::kPgUp);
  EXPECT_FALSE(RunSimulator());
  // Back on the first question, its answer marked but not judged.
  EXPECT_NE(Row(8).find("[T1A01]"), std::string::npos) << Screen();
  EXPECT_NE(Row(10).find("Which choice is the right one for question T1A01?"), std::string::npos);
  EXPECT_NE(Row(12).find("A. The right one of T1A01"), std::string::npos) << Screen();
  EXPECT_NE(Row(23).find("Your answer: B"), std::string::npos);
  EXPECT_EQ(AttrAt(13, 4), 0x1F);  // B, in the color of an answer given
  EXPECT_NE(Row(3).find("question 1 of 35,  1 answered"), std::string::npos);
  ASSERT_NE(Seen("[T1B01]", 8), nullptr);
  EXPECT_EQ(Seen("right answer"), nullptr);
  EXPECT_EQ(Seen("Right!"), nullptr);
}

TEST_F(SimulatorTest, PgUpGoesBackToChangeAnAnswer) {
  // The first two answered wrong, then changed from the third question.
  Keys("M" + AnswerKeys(kPool, {0, 1}).substr(0, 2));
  Extended(scan::kPgUp);
  Extended(scan::kPgUp);
  Keys(AnswerKeys(kPool) + "\r");
  EXPECT_FALSE(RunSimulator());
  EXPECT_TRUE(OnScreen("35 of 35 right")) << Screen();
  const std::vector<AnswerRow> answers = Answers();
  ASSERT_EQ(answers.size(), kPool.size());
  EXPECT_TRUE(std::all_of(answers.begin(), answers.end(), [](auto& a) { return a.correct; }));
}

TEST_F(SimulatorTest, MissesFailTheExamAndAreListedWithTheRightAnswer) {
  // Nine missed, and the last left unanswered with PgDn.
  const std::string keys = AnswerKeys(kPool, {0, 3, 6, 9, 12, 15, 18, 21, 24});
  Keys("M" + keys.substr(0, 34));
  Extended(scan::kPgDn);
  Keys("F");
  Extended(scan::kEnd);
  EXPECT_FALSE(RunSimulator());
  const ScreenImage* result = Seen("FAILED");
  ASSERT_NE(result, nullptr) << Screen();
  std::string top;
  for (int row = 1; row <= kRows; ++row) top += RowOf(*result, row) + "\n";
  for (const char* text :
       {"25 of 35 right; 26 are needed to pass.", "T1           4 of 6",
        "Missed questions (10):", "T1A01  Which choice is the right one for question T1A01?",
        "  Right answer: A. The right one of T1A01", "  Your answer:  B. A wrong one of T1A01"})
    EXPECT_NE(top.find(text), std::string::npos) << text << "\n" << top;
  // The list runs past the window: its end is a scroll away.
  EXPECT_EQ(top.find("T0C01  Which"), std::string::npos);
  EXPECT_TRUE(OnScreen("T0C01  Which choice")) << Screen();
  EXPECT_TRUE(OnScreen("  Not answered"));
  // Only the answers given are recorded.
  EXPECT_EQ(Answers().size(), kPool.size() - 1);
}

TEST_F(SimulatorTest, AnExamLeftWithEscIsConfirmedAndRecordsNothing) {
  Keys("M" + AnswerKeys(kPool).substr(0, 3) + "\x1bN\x1bY\x1b");
  EXPECT_TRUE(RunSimulator());
  EXPECT_NE(Seen("Leave the exam? Its answers are not recorded. Y/N", 25), nullptr);
  EXPECT_NE(Seen("question 4 of 35,  3 answered", 3), nullptr);  // after N
  EXPECT_TRUE(Answers().empty());
}

TEST_F(SimulatorTest, StudyShowsTheRightAnswerAfterEveryAnswer) {
  Keys("SC");
  EXPECT_FALSE(RunSimulator());
  // Nothing answered yet: the first question of the pool is the first new one.
  ASSERT_NE(Seen("35 new, 0 due", 3), nullptr);
  EXPECT_NE(Seen("[T1A01]", 8), nullptr);
  EXPECT_NE(Row(23).find("Not quite: the right answer is A."), std::string::npos) << Screen();
  // The right choice in green, the wrong one given in red.
  EXPECT_EQ(AttrAt(12, 4), 0x2F) << Screen();
  EXPECT_EQ(AttrAt(14, 4), 0x4F);
  const std::vector<AnswerRow> answers = Answers();
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].mode, AnswerMode::Study);
  EXPECT_EQ(answers[0].chosen, "C");
  EXPECT_FALSE(answers[0].correct);

  Keys("S");
  Keys(std::string{kPool[1].key, ' '});
  Keys(std::string{kPool[2].key});
  EXPECT_FALSE(RunSimulator());
  EXPECT_NE(Seen("[T1B01]", 8), nullptr) << Screen();
  EXPECT_NE(Seen("Right!", 23), nullptr);
  EXPECT_EQ(Answers().size(), 3u);
}

TEST_F(SimulatorTest, ReviewAsksMissedQuestionsUntilEachIsAnsweredRight) {
  // A mock exam with three misses, handed in, back to the menu.
  Keys("M" + AnswerKeys(kPool, {2, 5, 8}) + "\r\x1b");
  // The latest missed first; one missed again comes round after the others.
  Keys(std::string{'R', WrongKey(kPool[8]), ' ', kPool[5].key, ' ', kPool[2].key, ' '});
  Keys(std::string{kPool[8].key, ' ', 'R'});
  EXPECT_FALSE(RunSimulator());
  EXPECT_NE(Seen("3 to go", 3), nullptr);
  const ScreenImage* again = Seen("1 to go", 3);
  ASSERT_NE(again, nullptr);
  EXPECT_NE(RowOf(*again, 8).find("[" + kPool[8].id + "]"), std::string::npos);
  EXPECT_NE(Seen("Every missed question is now answered right."), nullptr);
  EXPECT_TRUE(OnScreen("Nothing to review: no question's latest answer is wrong.")) << Screen();

  std::vector<std::string> ids;
  for (const MadeUpQuestion& q : kPool) ids.push_back(q.id);
  const std::vector<AnswerRow> answers = Answers();
  EXPECT_TRUE(ReviewMissedQuestions(answers, ids).empty());
  EXPECT_EQ(std::count_if(answers.begin(), answers.end(),
                          [](auto& a) { return a.mode == AnswerMode::Review; }),
            4);
}

TEST_F(SimulatorTest, AReviewLeftEarlyCountsWhatIsLeft) {
  Keys("M" + AnswerKeys(kPool, {2, 5, 8}) + "\r\x1b");
  // Left at its first question; then left after one answered right and
  // one missed again.
  Keys(std::string{'R', '\x1b', 'R', kPool[8].key, ' ', WrongKey(kPool[5]), '\x1b'});
  EXPECT_FALSE(RunSimulator());
  EXPECT_NE(Seen("3 missed questions left to review."), nullptr) << Screen();
  EXPECT_TRUE(OnScreen("2 missed questions left to review.")) << Screen();
}

TEST_F(SimulatorTest, ProgressShowsBarsAndTheChanceOfPassing) {
  // Three of T1's six questions answered, two of them right.
  Keys(std::string{'S', kPool[0].key, ' ', kPool[1].key, ' ', WrongKey(kPool[2]), '\x1b', 'P'});
  EXPECT_FALSE(RunSimulator());
  // Seen: half of T1, 9 of 18 cells; right: two thirds of those seen,
  // 12 cells. Three of all the questions are a cell and a half.
  const std::string full = "\xDB", empty = "\xB0";
  auto cells = [](int n, const std::string& c) {
    std::string s;
    for (int i = 0; i < n; ++i) s += c;
    return s;
  };
  const std::string count(9, ' ');
  EXPECT_TRUE(OnScreen(" T1        " + count + "6  " + cells(9, full) + cells(9, empty) +
                       "   50%  " + cells(12, full) + cells(6, empty) + "   66%"))
      << Screen();
  EXPECT_TRUE(OnScreen(" T2        " + count + "3  " + cells(18, empty) + "    0%  " +
                       cells(18, empty) + "   --"));
  EXPECT_TRUE(OnScreen(" All       " + count.substr(1) + "35  " + full + "\xDD" + cells(16, empty) +
                       "    8%"));
  // 33 groups still at a guess: passing is all but out of reach.
  EXPECT_TRUE(OnScreen(" Chance of passing a mock exam now: 0%")) << Screen();
}

TEST_F(SimulatorTest, ProgressAfterAPassedExamPutsThePassWithinReach) {
  Keys("M" + AnswerKeys(kPool) + "\r\x1bP");
  EXPECT_FALSE(RunSimulator());
  EXPECT_TRUE(OnScreen(" Chance of passing a mock exam now: 100%")) << Screen();
  EXPECT_TRUE(OnScreen(" All               35  " + std::string(18, '\xDB') + "  100%"));
}

TEST_F(SimulatorTest, ImportAPoolFileByPath) {
  // A second pool with two questions a group replaces the first.
  WriteFile("bigger pool.txt", MadeUpPoolText(2));
  WriteFile("broken.txt", "SUBELEMENT T1 - NOTHING - no count here\r\n");
  Keys("Ibroken.txt\r");
  // Up to Import by the arrows from Technician.
  Keys("T");
  for (int i = 0; i < 7; ++i) Extended(scan::kDown);
  Keys("\rbigger pool.txt\r");
  EXPECT_FALSE(RunSimulator());
  const ScreenImage* refused = Seen("Not imported; the pools stay as they were:");
  ASSERT_NE(refused, nullptr) << Screen();
  std::string shown;
  for (int row = 1; row <= kRows; ++row) shown += RowOf(*refused, row);
  EXPECT_NE(shown.find("broken.txt:1:"), std::string::npos) << shown;
  EXPECT_NE(shown.find("imported pool, 35 questions"), std::string::npos);
  EXPECT_TRUE(OnScreen("Technician: 70 questions in 35 groups")) << Screen();
  EXPECT_TRUE(OnScreen("imported pool, 70 questions"));
}

}  // namespace
}  // namespace velmora::study_test
