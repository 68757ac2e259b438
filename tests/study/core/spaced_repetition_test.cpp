#include "study/core/spaced_repetition.h"

#include <gtest/gtest.h>

#include "study_fixture.h"

namespace velmora {
namespace {

using namespace study_test;

struct Given {
  bool correct;
  int day;
  int hour = 12;
};

TEST(SpacedRepetitionTest, AMissIsDueNextDayAndRightAnswersPushItFurtherOut) {
  const struct {
    const char* what;
    std::vector<Given> answers;  // to one question, in order
    int nowDay, nowHour;
    StudyState state;
    int dueDay;  // days after 1 May
    seconds utcOffset = 0s;
  } cases[] = {
      {"never answered", {}, 0, 12, StudyState::New, 0},
      {"a miss, the same day", {{false, 0}}, 0, 23, StudyState::NotDue, 1},
      {"a miss, next morning", {{false, 0}}, 1, 0, StudyState::Due, 1},
      {"one right", {{true, 0}}, 1, 0, StudyState::Due, 1},
      {"two right", {{true, 0}, {true, 1}}, 3, 23, StudyState::NotDue, 4},
      {"two right, on the day", {{true, 0}, {true, 1}}, 4, 0, StudyState::Due, 4},
      {"three right", {{true, 0}, {true, 1}, {true, 4}}, 10, 12, StudyState::NotDue, 11},
      {"four right", {{true, 0}, {true, 1}, {true, 4}, {true, 11}}, 27, 12, StudyState::Due, 27},
      {"five right",
       {{true, 0}, {true, 1}, {true, 4}, {true, 11}, {true, 27}},
       61,
       12,
       StudyState::NotDue,
       62},
      {"six right: the interval stops growing",
       {{true, 0}, {true, 1}, {true, 4}, {true, 11}, {true, 27}, {true, 62}},
       97,
       12,
       StudyState::Due,
       97},
      {"a miss ends the run",
       {{true, 0}, {true, 1}, {true, 4}, {false, 5}},
       6,
       0,
       StudyState::Due,
       6},
      {"a miss, then right", {{false, 0}, {true, 1}}, 1, 23, StudyState::NotDue, 2},
      // 01:00 UTC on 2 May is 21:00 on 1 May four hours behind UTC.
      {"late in the evening, behind UTC", {{true, 1, 1}}, 1, 13, StudyState::Due, 1, -4h},
      {"the same time at UTC", {{true, 1, 1}}, 1, 13, StudyState::NotDue, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<AnswerRow> history{Answer("OTHER", false, Day(0))};
    for (const Given& g : c.answers) history.push_back(Answer("Q", g.correct, Day(g.day, g.hour)));
    const QuestionSummary summary = SummarizeHistory(history);
    const StudyTime time{Day(c.nowDay, c.nowHour), c.utcOffset};
    const QuestionStudy study = StudyStateOf(FindRecord(summary, "Q"), time);
    EXPECT_EQ(study.state, c.state);
    if (c.state != StudyState::New) {
      EXPECT_EQ(study.dueDay, sys_days{2024y / May / 1} + days{c.dueDay});
    }
    const auto counts = CountStudyStates(history, {"Q", "Q"}, time);
    EXPECT_EQ(counts.fresh + counts.due + counts.notDue, 1);
  }
}

// P01 ... P09; P01 to P04 due (P03 the longest), P05 to P09 new.
class ChooseTest : public ::testing::Test {
 protected:
  ChooseTest() {
    for (int i = 1; i <= 9; ++i) pool.push_back("P0" + std::to_string(i));
    history = {Answer("P03", true, Day(-2), 1), Answer("P01", true, Day(0), 1),
               Answer("P02", false, Day(0), 1), Answer("P04", true, Day(0), 1)};
  }
  std::vector<std::string> Choose(int count, int nowDay = 5) {
    return ChooseStudyQuestions(history, pool, {Day(nowDay), 0s}, count, 2);
  }
  std::vector<std::string> pool;
  std::vector<AnswerRow> history;
};

TEST_F(ChooseTest, EveryThirdQuestionIsNewWhileDueOnesLast) {
  EXPECT_EQ(Choose(9), (std::vector<std::string>{"P03", "P01", "P05", "P02", "P04", "P06", "P07",
                                                 "P08", "P09"}));
  EXPECT_EQ(Choose(2), (std::vector<std::string>{"P03", "P01"}));
  // Nothing was answered yet: all new, in pool order.
  history.clear();
  EXPECT_EQ(Choose(3), (std::vector<std::string>{"P01", "P02", "P03"}));
}

TEST_F(ChooseTest, AMissComesBackAfterTwoOtherQuestionsOfTheSession) {
  // P05 was the session's first question and missed: it comes back as the
  // fourth, after P03 and the new P06 (the third question is a new one's).
  history.push_back(Answer("P05", false, Day(5), 2));
  EXPECT_EQ(Choose(4), (std::vector<std::string>{"P03", "P06", "P05", "P01"}));
  history.push_back(Answer("P06", true, Day(5), 2));
  EXPECT_EQ(Choose(4), (std::vector<std::string>{"P07", "P05", "P03", "P08"}));
  history.push_back(Answer("P07", true, Day(5), 2));
  EXPECT_EQ(Choose(1), (std::vector<std::string>{"P05"}));
  history.push_back(Answer("P05", true, Day(5), 2));  // relearned: due tomorrow
  EXPECT_EQ(Choose(2), (std::vector<std::string>{"P03", "P08"}));
}

TEST_F(ChooseTest, TwoMissesComeBackInTheOrderTheyWereMissed) {
  for (const char* id : {"P05", "P06"}) history.push_back(Answer(id, false, Day(5), 2));
  for (const char* id : {"P07", "P08"}) history.push_back(Answer(id, true, Day(5), 2));
  EXPECT_EQ(Choose(3), (std::vector<std::string>{"P05", "P06", "P03"}));
}

TEST_F(ChooseTest, OneQuestionAtATimeGivesTheSameQuestionsAsOneList) {
  history.push_back(Answer("P05", false, Day(5), 2));
  const std::vector<std::string> list = Choose(9);
  std::vector<std::string> oneByOne;
  for (int i = 0; i < 9; ++i) {
    const auto next = Choose(1);
    ASSERT_EQ(next.size(), 1u);
    oneByOne.push_back(next[0]);
    history.push_back(Answer(next[0], true, Day(5), 2));
  }
  EXPECT_EQ(oneByOne, list);
  EXPECT_TRUE(Choose(1).empty());  // everything answered right today
}

TEST_F(ChooseTest, AMissOfAnEarlierSessionWaitsForTheNextDay) {
  pool = {"P01"};
  history = {Answer("P01", false, Day(0, 9), 1)};
  EXPECT_TRUE(ChooseStudyQuestions(history, pool, {Day(0, 11), 0s}, 5, 2).empty());
  EXPECT_EQ(ChooseStudyQuestions(history, pool, {Day(1, 8), 0s}, 5, 2), pool);
  // Missed in this very session with nothing else to ask: asked again now.
  EXPECT_EQ(ChooseStudyQuestions(history, pool, {Day(0, 11), 0s}, 5, 1), pool);
}

}  // namespace
}  // namespace velmora
