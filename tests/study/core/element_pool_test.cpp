#include "study/core/element_pool.h"

#include <gtest/gtest.h>

#include "exam/core/pool_import.h"
#include "study/core/mock_exam.h"
#include "study/simulator_fixture.h"
#include "support/test_app.h"

namespace velmora::study_test {
namespace {

using testing::BankText;

std::vector<std::string> Block(int number, const std::string& caption, char key = 'A') {
  return {"!" + std::to_string(number) + ". Made-up question " + caption + "?", "A. One", "B. Two",
          "#Answer:" + std::string(1, key), "@" + caption};
}

std::string Bank(const std::vector<std::vector<std::string>>& blocks) {
  std::vector<std::string> lines = {"A made-up bank"};
  for (const auto& block : blocks) lines.insert(lines.end(), block.begin(), block.end());
  return BankText(lines);
}

class ElementPoolTest : public testing::TempDirTest {};

TEST_F(ElementPoolTest, TheProgramsBanksGiveTheStructureByTheirCaptions) {
  // Part 2 brings a subelement that comes before some of part 1's in pool
  // order, a group of one already begun, a repeated caption and captions
  // of another series or none.
  WriteFile("TECH.QST", Bank({Block(1, "T1A-01"), Block(2, "T1B-01", 'B'), Block(3, "T2A-01"),
                              Block(4, "U1A-01"), Block(5, "T1A-01")}));
  WriteFile("TECH2.QST", Bank({Block(1, "T1A-V02"), Block(2, "T0A-V01"), Block(3, "NOTE")}));
  const ElementPool pool = LoadElementPool('T', ".");
  EXPECT_EQ(pool.source, PoolSource::Shipped);
  EXPECT_EQ(pool.structure.element, 2);
  ASSERT_EQ(pool.structure.subelements.size(), 3u);
  const PoolSubelement& t1 = pool.structure.subelements[0];
  EXPECT_EQ(t1.id, "T1");
  EXPECT_EQ(t1.examQuestions, 6);
  ASSERT_EQ(t1.groups.size(), 2u);
  EXPECT_EQ(t1.groups[0].questions, (std::vector<std::string>{"T1A-01", "T1A-V02"}));
  EXPECT_EQ(pool.structure.subelements[1].examQuestions, 3);  // T2
  EXPECT_EQ(pool.structure.subelements[2].id, "T0");
  EXPECT_EQ(pool.structure.subelements[2].examQuestions, 3);
  EXPECT_EQ(pool.Ids(),
            (std::vector<std::string>{"T1A-01", "T1A-V02", "T1B-01", "T2A-01", "T0A-V01"}));
  ASSERT_NE(pool.Find("T1B-01"), nullptr);
  EXPECT_EQ(pool.Find("T1B-01")->key, 'B');
  EXPECT_EQ(pool.Find("U1A-01"), nullptr);
  // Too few groups for an exam: the simulator says why.
  EXPECT_NE(CheckPoolForExam(pool.structure), "");
}

TEST_F(ElementPoolTest, TheExamCountsAreThoseOfTheRealExams) {
  int technician = 0, general = 0;
  for (char s : std::string("1234567890")) {
    technician += ExamQuestionsOf(std::string{'T', s});
    general += ExamQuestionsOf(std::string{'G', s});
  }
  EXPECT_EQ(technician, 35);
  EXPECT_EQ(general, 35);
  EXPECT_EQ(ExamQuestionsOf("T1"), 6);
  EXPECT_EQ(ExamQuestionsOf("G4"), 5);
  EXPECT_EQ(ExamQuestionsOf("E1"), 0);
}

TEST_F(ElementPoolTest, AnImportedPoolComesFirstAndDrawsAWholeExam) {
  WriteFile("TECH.QST", Bank({Block(1, "T1A-01")}));
  WriteFile("pool.txt", MadeUpPoolText(2));
  ASSERT_TRUE(ImportPool("pool.txt", ".").done);
  const ElementPool pool = LoadElementPool('T', ".");
  EXPECT_EQ(pool.source, PoolSource::Imported);
  EXPECT_EQ(pool.questions.size(), 70u);
  EXPECT_EQ(pool.problem, "");
  std::mt19937 random(3);
  const MockExam exam = DrawMockExam(pool.structure, random);
  EXPECT_EQ(exam.error, "");
  EXPECT_EQ(exam.questions.size(), 35u);
  for (const ExamQuestion& q : exam.questions) EXPECT_NE(pool.Find(q.id), nullptr) << q.id;
}

TEST_F(ElementPoolTest, ABrokenImportLetsTheBanksStandInAndSaysWhy) {
  WriteFile("GENERAL.QST", Bank({Block(1, "G1A-01")}));
  WriteFile("POOLG.IDX", "pool 3 G General POOLG.QST 1\r\nquestion G1A01 3 G1 G1A A 1\r\n");
  ElementPool pool = LoadElementPool('G', ".");
  EXPECT_EQ(pool.source, PoolSource::Shipped);
  EXPECT_EQ(pool.Ids(), std::vector<std::string>{"G1A-01"});
  EXPECT_EQ(pool.problem, "POOLG.QST cannot be read");

  WriteFile("POOLG.IDX", "subelement G1 1 G1A\r\n");
  pool = LoadElementPool('G', ".");
  EXPECT_EQ(pool.problem.rfind("POOLG.IDX:1: ", 0), 0u) << pool.problem;
}

TEST_F(ElementPoolTest, WithoutAnyPoolTheElementSaysSo) {
  EXPECT_EQ(LoadElementPool('E', ".").source, PoolSource::None);
  EXPECT_EQ(LoadElementPool('E', ".").problem, "no pool: import one first");
  EXPECT_EQ(LoadElementPool('T', ".").problem, "no pool: neither an import nor its banks");
}

}  // namespace
}  // namespace velmora::study_test

namespace velmora::study_test {
namespace {

// The banks the program ships stand in for the Technician and General pools,
// so their captions must give every subelement as many groups as the exam
// draws questions from it, or no mock exam can be drawn from them.
TEST(ShippedElementPools, GiveAFullMockExam) {
  const struct {
    char letter;
    std::size_t questions;
  } cases[] = {{'T', 35}, {'G', 35}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.letter);
    const ElementPool pool = LoadElementPool(c.letter, VELMORA_SOURCE_DIR "/data");
    ASSERT_EQ(pool.source, PoolSource::Shipped) << pool.problem;
    std::mt19937 random(7);
    const MockExam exam = DrawMockExam(pool.structure, random);
    EXPECT_EQ(exam.error, "");
    EXPECT_EQ(exam.questions.size(), c.questions);
  }
}

}  // namespace
}  // namespace velmora::study_test
