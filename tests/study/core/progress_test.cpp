#include "study/core/progress.h"

#include <gtest/gtest.h>

#include <cmath>

#include "study/core/pass_probability.h"
#include "study_fixture.h"

namespace velmora {
namespace {

using namespace study_test;

TEST(ProgressTest, SubelementsCountWhatWasSeenAndWhatIsRightNow) {
  const PoolStructure pool = MakeExamPool(2);  // 35 groups of 2 questions
  const std::vector<AnswerRow> history{
      Answer("T1A01", true, Day(0)),       Answer("T1A02", false, Day(0)),
      Answer("T1A02", true, Day(1)),       Answer("T1B01", true, Day(0)),
      Answer("T1B01", false, Day(1)),      Answer("T2A01", false, Day(1)),
      Answer("NOT-IN-POOL", true, Day(1)),
  };
  const PoolProgress progress = ComputeProgress(pool, history);
  ASSERT_EQ(progress.subelements.size(), 10u);
  const SubelementProgress& t1 = progress.subelements[0];
  EXPECT_EQ(t1.id, "T1");
  EXPECT_EQ(t1.questions, 12);
  EXPECT_EQ(t1.seen, 3);
  EXPECT_EQ(t1.latestRight, 2);
  const SubelementProgress& t2 = progress.subelements[1];
  EXPECT_EQ(t2.questions, 6);
  EXPECT_EQ(t2.seen, 1);
  EXPECT_EQ(t2.latestRight, 0);
  EXPECT_EQ(progress.questions, 70);
  EXPECT_EQ(progress.seen, 4);
  EXPECT_EQ(progress.latestRight, 2);

  // T1A: both right now; T1B: one wrong now, one never seen; T1C: never seen.
  ASSERT_EQ(progress.groupRates.size(), 35u);
  EXPECT_DOUBLE_EQ(progress.groupRates[0], 1.0);
  EXPECT_DOUBLE_EQ(progress.groupRates[1], 0.125);
  EXPECT_DOUBLE_EQ(progress.groupRates[2], kGuessRate);
  EXPECT_DOUBLE_EQ(progress.groupRates[6], 0.125);  // T2A
  ASSERT_TRUE(progress.passProbability);
  EXPECT_DOUBLE_EQ(*progress.passProbability, PassProbability(progress.groupRates, 26));
}

TEST(ProgressTest, ThePassChanceRunsFromGuessingToCertain) {
  const PoolStructure pool = MakeExamPool(3);
  const std::vector<std::string> ids = PoolIds(pool);
  std::vector<AnswerRow> allRight, allWrong;
  for (const auto& id : ids) {
    allRight.push_back(Answer(id, true, Day(0)));
    allWrong.push_back(Answer(id, false, Day(0)));
  }
  EXPECT_DOUBLE_EQ(*ComputeProgress(pool, {}).passProbability,
                   PassProbability(std::vector<double>(35, kGuessRate), 26));
  EXPECT_DOUBLE_EQ(*ComputeProgress(pool, allRight).passProbability, 1.0);
  EXPECT_DOUBLE_EQ(*ComputeProgress(pool, allWrong).passProbability, 0.0);
  // Two of every group's three right: each group's draw is right 2/3 of the time.
  std::vector<AnswerRow> twoThirds;
  for (std::size_t i = 0; i < ids.size(); ++i)
    twoThirds.push_back(Answer(ids[i], i % 3 != 0, Day(0)));
  EXPECT_NEAR(*ComputeProgress(pool, twoThirds).passProbability,
              PassProbability(std::vector<double>(35, 2.0 / 3), 26), 1e-12);

  PoolStructure noExam = pool;
  noExam.element = 9;
  const PoolProgress progress = ComputeProgress(noExam, allRight);
  EXPECT_FALSE(progress.passProbability);
  EXPECT_EQ(progress.latestRight, 105);
}

}  // namespace
}  // namespace velmora
