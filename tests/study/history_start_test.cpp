// The history in the run: opened once the first frame is up, its notice on
// the bottom row, and the practice test's answers recorded in it.
#include <gtest/gtest.h>

#include <filesystem>

#include "exam/exam.h"
#include "shell/main_screen.h"
#include "shell/menu_loop.h"
#include "study/core/history_db.h"
#include "study/study.h"
#include "support/test_app.h"

namespace velmora {
namespace {

// Keeps the bottom row at every pause and notes whether the history was
// there yet when the screen was first shown.
struct RowWatch : HeadlessPlatform {
  void SleepTicks(double ticks) override {
    pauses.push_back(RowText(25));
    HeadlessPlatform::SleepTicks(ticks);
  }
  void Present() override {
    if (presents++ == 0 && app) historyAtFirstFrame = app->history != nullptr;
  }
  std::vector<std::string> pauses;
  const App* app = nullptr;
  int presents = 0;
  bool historyAtFirstFrame = true;
};

class HistoryStartTest : public testing::BasicAppTest<RowWatch> {};

TEST_F(HistoryStartTest, ADamagedHistoryIsSetAsideWithANoticeAfterTheFirstFrame) {
  WriteFile("VELMORA.DB", std::string(4096, 'x'));
  platform.app = &app;
  EXPECT_TRUE(testing::RunUntilScriptEnds([&] { RunProgram(app); }));
  EXPECT_FALSE(platform.historyAtFirstFrame);
  ASSERT_TRUE(app.history);
  EXPECT_TRUE(app.history->writable);
  EXPECT_NE(app.historyNotice.find("VELMORA.DB was damaged: kept as VELMORA.DB.damaged-"),
            std::string::npos)
      << app.historyNotice;
  ASSERT_FALSE(platform.pauses.empty());
  // The notice is longer than the row: it is said in fewer words.
  EXPECT_NE(platform.pauses.front().find("History damaged: kept as VELMORA.DB.damaged-"),
            std::string::npos)
      << platform.pauses.front();
  // The banner is back under the menu.
  EXPECT_NE(Row(25).find(kVersionBanner), std::string::npos) << Row(25);
  int setAside = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir_))
    setAside += entry.path().filename().string().starts_with("VELMORA.DB.damaged-");
  EXPECT_EQ(setAside, 1);
}

TEST_F(HistoryStartTest, AHistoryThatOpensWellSaysNothing) {
  EXPECT_TRUE(testing::RunUntilScriptEnds([&] { RunProgram(app); }));
  ASSERT_TRUE(app.history);
  EXPECT_EQ(app.historyNotice, "");
  EXPECT_TRUE(platform.pauses.empty());
  EXPECT_TRUE(std::filesystem::exists(dir_ / "VELMORA.DB"));
}

class PracticeRecordTest : public testing::AppTest {};

TEST_F(PracticeRecordTest, EveryAnswerOfThePracticeTestIsRecorded) {
  WriteFile("NOVICE.QST", testing::BankText({
                              "Two made-up questions",
                              "!1. Which is the first letter?",
                              "A. A",
                              "B. B",
                              "#Answer:A",
                              "@T5C-V07",
                              "!2. Which is the second letter?",
                              "A. A",
                              "B. B",
                              "#Answer:B",
                              "@N1A-02",
                          }));
  OpenRunHistory(app);
  app.config.operatorName = "Jo";
  app.selectedFile = "NOVICE.QST";
  app.soundOn = 0;  // a wrong answer is not asked again
  platform.Type("AYA");
  EXPECT_TRUE(testing::RunUntilScriptEnds([&] { RunPracticeTest(app); }));

  const auto answers = LoadAnswers(*app.history, "Jo");
  ASSERT_TRUE(answers);
  ASSERT_EQ(answers->size(), 2u);
  const AnswerRow& first = (*answers)[0];
  EXPECT_EQ(first.question, "NOVICE.QST:1");
  EXPECT_EQ(first.chosen, "A");
  EXPECT_TRUE(first.correct);
  EXPECT_EQ(first.mode, AnswerMode::Practice);
  EXPECT_EQ(first.element, 2);
  EXPECT_EQ(first.subelement, "T5");
  EXPECT_EQ(first.group, "T5C");
  const AnswerRow& second = (*answers)[1];
  EXPECT_EQ(second.question, "NOVICE.QST:2");
  EXPECT_FALSE(second.correct);
  // A caption of the banks' own series places the answer in no element.
  EXPECT_EQ(second.element, 0);
  EXPECT_EQ(second.subelement, "");
  EXPECT_EQ(second.session, first.session);
}

TEST_F(PracticeRecordTest, WithoutAHistoryThePracticeTestRunsAsBefore) {
  WriteFile("NOVICE.QST", testing::BankText({"!1. Q?", "A. A", "#Answer:A", "@T1A-01"}));
  app.selectedFile = "NOVICE.QST";
  platform.Type("A");
  EXPECT_TRUE(testing::RunUntilScriptEnds([&] { RunPracticeTest(app); }));
  EXPECT_FALSE(app.history);
}

}  // namespace
}  // namespace velmora
