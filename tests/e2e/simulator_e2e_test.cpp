// The exam simulator in the real program on a terminal: chosen from the
// Testing menu, a mock exam begun on an imported made-up pool, a few
// questions answered, the exam left and the program ended.
#include <gtest/gtest.h>

#include <string>

#include "e2e/pty_harness.h"
#include "exam/core/pool_import.h"
#include "study/core/history_db.h"
#include "study/simulator_fixture.h"

namespace velmora {
namespace {

using e2e::PtyTerminal;
namespace keys = e2e::keys;

TEST(SimulatorE2E, AMockExamBegunAndLeftFromTheTestingMenu) {
  PtyTerminal term;
  e2e::HoldProgramFiles(term);  // the program works in this directory
  term.WriteFile("pool.txt", study_test::MadeUpPoolText());
  ASSERT_TRUE(ImportPool(term.Dir() + "/pool.txt", term.Dir()).done);
  ASSERT_TRUE(term.Start());
  ASSERT_TRUE(term.WaitForText("MAIN MENU"));
  ASSERT_TRUE(term.WaitForQuiet());

  // Testing is the sixth title; the simulator its seventh item.
  for (int i = 0; i < 5; ++i) term.Send(keys::kRight);
  term.Send(keys::kEnter);
  ASSERT_TRUE(term.WaitForText("EXAM SIMULATOR"));
  for (int i = 0; i < 6; ++i) term.Send(keys::kDown);
  term.Send(keys::kEnter);
  ASSERT_TRUE(term.WaitForText("imported pool, 35 questions")) << term.ScreenText();

  const auto pool = study_test::MadeUpQuestions();
  term.Send("m");
  ASSERT_TRUE(term.WaitForRowText(8, "[T1A01]")) << term.ScreenText();
  EXPECT_NE(term.RowText(12).find("A. The right one of T1A01"), std::string::npos);
  term.Send(std::string(1, static_cast<char>(pool[0].key + 'a' - 'A')));
  ASSERT_TRUE(term.WaitForRowText(8, "[T1B01]"));
  term.Send(std::string(1, pool[1].key));
  ASSERT_TRUE(term.WaitForRowText(3, "question 3 of 35,  2 answered"));
  term.Send(keys::kPgUp);
  ASSERT_TRUE(term.WaitForRowText(23, std::string("Your answer: ") + pool[1].key));

  term.Send(keys::kEsc);
  ASSERT_TRUE(term.WaitForRowText(25, "Leave the exam?"));
  term.Send("y");
  ASSERT_TRUE(term.WaitForText(" Exam simulator "));
  ASSERT_TRUE(term.WaitForQuiet());
  term.Send(keys::kEsc);
  ASSERT_TRUE(term.WaitForRowText(1, "MAIN MENU", 8000));
  ASSERT_TRUE(term.WaitForQuiet());
  EXPECT_TRUE(e2e::QuitFromMainMenu(term));

  // The exam was left: nothing of it is in the history the run began.
  HistoryOpenResult history = OpenHistory(term.Dir() + "/VELMORA.DB");
  EXPECT_EQ(history.status, HistoryStatus::Opened);
  const auto answers = LoadAnswers(history.db, "Super Ham");
  ASSERT_TRUE(answers);
  EXPECT_TRUE(answers->empty());
}

}  // namespace
}  // namespace velmora
