#include "study/core/mock_exam.h"

#include <gtest/gtest.h>

#include <map>

#include "study_fixture.h"

namespace velmora {
namespace {

using namespace study_test;

TEST(MockExamTest, EachElementHasItsSizeAndPassMark) {
  const struct {
    int element;
    int questions, passMark;  // 0: no exam
  } cases[] = {{1, 0, 0}, {2, 35, 26}, {3, 35, 26}, {4, 50, 37}, {5, 0, 0}, {0, 0, 0}};
  for (const auto& c : cases) {
    const auto rules = ExamRulesFor(c.element);
    EXPECT_EQ(rules.has_value(), c.questions > 0) << c.element;
    if (rules) {
      EXPECT_EQ(rules->questions, c.questions);
      EXPECT_EQ(rules->passMark, c.passMark);
    }
  }
}

TEST(MockExamTest, OneQuestionFromEachGroupInPoolOrder) {
  for (const PoolStructure& pool : {MakeExamPool(4), MakePool(4, std::vector<int>(10, 5), 3)}) {
    std::mt19937 random(7);
    const MockExam exam = DrawMockExam(pool, random);
    ASSERT_EQ(exam.error, "");
    EXPECT_EQ(exam.rules.questions, pool.element == 4 ? 50 : 35);
    ASSERT_EQ(exam.questions.size(), static_cast<std::size_t>(exam.rules.questions));
    std::size_t at = 0;
    for (const auto& sub : pool.subelements)
      for (const auto& group : sub.groups) {
        const ExamQuestion& q = exam.questions[at++];
        EXPECT_EQ(q.subelement, sub.id);
        EXPECT_EQ(q.group, group.id);
        EXPECT_NE(std::find(group.questions.begin(), group.questions.end(), q.id),
                  group.questions.end())
            << q.id << " is not in " << group.id;
      }
  }
}

std::vector<std::string> Ids(const MockExam& exam) {
  std::vector<std::string> ids;
  for (const auto& q : exam.questions) ids.push_back(q.id);
  return ids;
}

TEST(MockExamTest, TheSeedDecidesTheDrawAndEveryQuestionIsAsLikely) {
  const PoolStructure pool = MakeExamPool(4);
  std::mt19937 a(42), b(42), c(43);
  const auto first = Ids(DrawMockExam(pool, a));
  EXPECT_EQ(Ids(DrawMockExam(pool, b)), first);
  EXPECT_NE(Ids(DrawMockExam(pool, c)), first);

  // 4,000 exams: each of a group's four questions about 1,000 times (the
  // spread of a fair draw is about 27).
  std::map<std::string, int> drawn;
  std::mt19937 random(1);
  for (int i = 0; i < 4000; ++i)
    for (const auto& id : Ids(DrawMockExam(pool, random))) ++drawn[id];
  EXPECT_EQ(drawn.size(), 140u);
  for (const auto& [id, times] : drawn) {
    EXPECT_GT(times, 870) << id;
    EXPECT_LT(times, 1130) << id;
  }
}

TEST(MockExamTest, APoolThatCannotMakeAnExamSaysWhy) {
  PoolStructure noExam = MakeExamPool(2);
  noExam.element = 1;
  PoolStructure countOff = MakeExamPool(2);
  countOff.subelements[3].examQuestions = 5;
  PoolStructure emptyGroup = MakeExamPool(2);
  emptyGroup.subelements[1].groups[2].questions.clear();
  PoolStructure short34 = MakeExamPool(2);
  short34.subelements.back().groups.pop_back();
  short34.subelements.back().examQuestions = 1;
  const struct {
    PoolStructure pool;
    const char* error;
  } cases[] = {
      {noExam, "element 1 has no exam"},
      {countOff, "subelement T4 asks 5 questions but has 4 groups"},
      {emptyGroup, "group T2C has no questions"},
      {short34, "the subelements ask 34 questions, the exam has 35"},
  };
  for (const auto& c : cases) {
    std::mt19937 random(1);
    const MockExam exam = DrawMockExam(c.pool, random);
    EXPECT_EQ(exam.error, c.error);
    EXPECT_TRUE(exam.questions.empty());
  }
}

}  // namespace
}  // namespace velmora
