// The Koch trainer in the real program: Code > KOCH TRAINER, a run started
// and copied from the keyboard, F8, the score, and the records it left in
// the history.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "e2e/pty_harness.h"
#include "study/core/history_db.h"
#include "study/core/trainer_store.h"

namespace velmora {
namespace {

using e2e::PtyTerminal;
namespace keys = e2e::keys;

constexpr const char* kF8 = "\x1b[19~";

TEST(KochE2E, ARunCopiedFromTheKeyboardEndsWithItsScoreAndIsRecorded) {
  PtyTerminal term;
  e2e::HoldProgramFiles(term);
  ASSERT_TRUE(term.Start());
  ASSERT_TRUE(term.WaitForRowText(1, " MAIN MENU:"));
  ASSERT_TRUE(term.WaitForQuiet());

  // Code is the fourth title; the trainer its third item.
  for (int i = 0; i < 3; ++i) term.Send(keys::kRight);
  term.Send(keys::kEnter);
  ASSERT_TRUE(term.WaitForText("KOCH TRAINER")) << term.ScreenText();
  term.Send(keys::kDown);
  term.Send(keys::kDown);
  term.Send(keys::kEnter);
  ASSERT_TRUE(term.WaitForText("Operator: ")) << term.ScreenText();
  EXPECT_NE(term.RowText(8).find("1 of 39"), std::string::npos) << term.ScreenText();

  term.Send(keys::kEnter);
  ASSERT_TRUE(term.WaitForText("Type what you hear:")) << term.ScreenText();
  // A few characters of code, then a copy typed while it goes on.
  const auto codeFor = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
  term.WaitUntil([&] { return std::chrono::steady_clock::now() >= codeFor; }, 3000);
  term.Send("km k");
  ASSERT_TRUE(term.WaitUntil([&] { return term.RowCp437(10).substr(5, 4) == "KM K"; }))
      << term.ScreenText();
  term.Send(kF8);
  ASSERT_TRUE(term.WaitForText("Score:")) << term.ScreenText();
  ASSERT_TRUE(term.WaitForQuiet());

  const std::string scoreRow = term.RowText(4);
  long percent = -1, right = -1, sent = -1;
  const std::size_t at = scoreRow.find("Score: ");
  ASSERT_NE(at, std::string::npos) << scoreRow;
  ASSERT_EQ(std::sscanf(scoreRow.c_str() + at, "Score: %ld %%   %ld of %ld characters copied right",
                        &percent, &right, &sent),
            3)
      << scoreRow;
  ASSERT_GT(sent, 0);
  EXPECT_LE(right, 3);
  EXPECT_EQ(percent, right * 100 / sent);

  // A copy that good may be offered the next lesson; either way back to the
  // set-up window and out to the menu.
  term.Send(term.ScreenText().find("(Y/N)") != std::string::npos ? "n" : keys::kEnter);
  ASSERT_TRUE(term.WaitForText("Operator: ")) << term.ScreenText();
  term.Send(keys::kEsc);
  ASSERT_TRUE(term.WaitUntil([&] { return term.ScreenText().find("Koch") == std::string::npos; }))
      << term.ScreenText();
  ASSERT_TRUE(term.WaitForQuiet());
  EXPECT_TRUE(e2e::QuitFromMainMenu(term));

  // Every character sent is in the history of the configuration's operator.
  HistoryOpenResult history = OpenHistory(term.Dir() + "/" + kHistoryFileName);
  ASSERT_EQ(history.status, HistoryStatus::Opened) << history.notice;
  const auto records = LoadCharacterRecords(history.db, "Super Ham");
  ASSERT_TRUE(records);
  long recordedSent = 0, recordedRight = 0;
  for (const CharacterRecord& r : *records) recordedSent += r.sent, recordedRight += r.copiedRight;
  EXPECT_EQ(recordedSent, sent);
  EXPECT_EQ(recordedRight, right);
}

}  // namespace
}  // namespace velmora
