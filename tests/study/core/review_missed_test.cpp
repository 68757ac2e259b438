#include "study/core/review_missed.h"

#include <gtest/gtest.h>

#include "study_fixture.h"

namespace velmora {
namespace {

using namespace study_test;

TEST(ReviewMissedTest, AQuestionStaysUntilItsLatestAnswerIsRight) {
  const std::vector<AnswerRow> history{
      Answer("A", false, Day(0)), Answer("B", false, Day(0)), Answer("C", true, Day(0)),
      Answer("A", false, Day(1)), Answer("B", true, Day(1)),  Answer("D", false, Day(1)),
      Answer("E", false, Day(2)), Answer("E", true, Day(2)),
  };
  EXPECT_EQ(ReviewMissedQuestions(history, {"A", "B", "C", "D", "E", "F"}),
            (std::vector<std::string>{"D", "A"}));
  // Only the pool's questions, each once.
  EXPECT_EQ(ReviewMissedQuestions(history, {"A", "A", "B"}), (std::vector<std::string>{"A"}));
  EXPECT_TRUE(ReviewMissedQuestions({}, {"A"}).empty());
}

}  // namespace
}  // namespace velmora
