#include "shell/menu_loop.h"

#include <gtest/gtest.h>

#include "shell/main_screen.h"
#include "support/test_app.h"

namespace velmora {
namespace {

class MenuLoopTest : public testing::AppTest {
 protected:
  // Keys for the menu come a little after each menu pass starts, since the
  // engine discards keys typed before it.
  void Keys(std::initializer_list<KeyPress> keys) {
    platform.Wait(1);
    for (const KeyPress& k : keys) platform.Key(k.ch, k.scan);
  }
  static constexpr KeyPress kEnter{13, scan::kEnter};
  static constexpr KeyPress kDown{0, scan::kDown};
  static constexpr KeyPress kLeft{0, scan::kLeft};
  static constexpr KeyPress kRight{0, scan::kRight};
};

TEST_F(MenuLoopTest, FilesQuitEndsOnAClearedLightGreyScreen) {
  Keys({kEnter, kDown, kEnter});
  RunProgram(app);
  for (const ScreenCell& c : platform.Screen().cells) ASSERT_EQ(c, (ScreenCell{' ', 0x07}));
  EXPECT_EQ(ReadFile("VELMORA.CFG").substr(0, 4), "\"\",\"");
}

TEST_F(MenuLoopTest, TheBarIsPaintedOverTheSavedMainScreen) {
  EXPECT_TRUE(testing::RunUntilScriptEnds([&] { RunProgram(app); }));
  EXPECT_EQ(Row(1).substr(0, 26), " MAIN MENU:  Files  Textbo");
  EXPECT_EQ(app.mainScreenImage.at(1, 1).ch, 218);  // the bar is not part of the image
  EXPECT_EQ(Text(17, 30, 19), " Super Ham , NOVICE");
}

TEST_F(MenuLoopTest, DispatchTableRows) {
  struct Case {
    int menu, item;
    AfterActivity after;
    const char* file;
    const char* label;
  };
  using A = AfterActivity;
  const Case cases[] = {
      {2, 1, A::kRestoreMenuPass, "ACDC.CHP", "1"},
      {2, 4, A::kRestoreMenuPass, "PWRSUP.CHP", "4"},
      {2, 5, A::kRestoreMenuPass, "RXTX.CHP", "5"},
      {2, 6, A::kRestoreMenuPass, "DGI.CHP", "6"},
      {2, 7, A::kRestoreMenuPass, "OPERATE.CHP", "7"},
      {3, 1, A::kRestoreMenuPass, "FCC97A.DOC", "FCC Part 97 SUBPART A"},
      {3, 7, A::kRestoreMenuPass, "FCC97REF.DOC", "FCC Part 97 Appendix"},
      {7, 0, A::kRestoreMenuPass, "VELMORA.HLP", " Help "},
      {6, 1, A::kRestoreFullPass, "NOVICE.QST", nullptr},
      {6, 4, A::kRestoreFullPass, "TECH2.QST", nullptr},
      {6, 6, A::kRestoreFullPass, "GENERAL2.QST", nullptr},
      {1, 2, A::kQuit, nullptr, nullptr},
      {7, 1, A::kNoChoice, nullptr, nullptr},
      {2, 0, A::kNoChoice, nullptr, nullptr},
      {2, 8, A::kNoChoice, nullptr, nullptr},
      {6, 7, A::kRestoreFullPass, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    app.selectedFile.clear();
    app.chapterLabel.clear();
    // Activities that wait find an empty script: they end at their first wait.
    A after = A::kNoChoice;
    try {
      after = Dispatch(app, {c.menu, c.item});
    } catch (const ScriptExhausted&) {
      after = c.after;
    }
    EXPECT_EQ(after, c.after) << c.menu << "," << c.item;
    if (c.file) {
      EXPECT_EQ(app.selectedFile, c.file) << c.menu << "," << c.item;
    }
    if (c.label) {
      EXPECT_EQ(app.chapterLabel, c.label) << c.menu << "," << c.item;
    }
  }
}

TEST_F(MenuLoopTest, TheTextbookListsItsChaptersInOrderOnScreen) {
  // The list opens under its title (columns 20 to 29 of the bar) and must
  // end above the status rows with every chapter whole inside its frame.
  const char* const chapters[] = {"AC/DC THEORY",      "AMPLIFICATION", "RF THEORY",
                                  "POWER SUPPLIES",    "RCVRS & XMTRS", "DIGITAL CIRCUITS",
                                  "OPERATING & SAFETY"};
  Keys({kRight, kEnter});
  EXPECT_TRUE(testing::RunUntilScriptEnds([&] { RunProgram(app); }));
  const ScreenImage& s = platform.Screen();
  const int left = 20, right = left + 1 + 18 + 2;
  EXPECT_EQ(s.at(2, left).ch, 218);
  EXPECT_EQ(s.at(2, right).ch, 191);
  for (int i = 0; i < 7; ++i) {
    const std::string text = chapters[i];
    EXPECT_EQ(Text(3 + i, left + 2, static_cast<int>(text.size())), text) << i;
    EXPECT_EQ(s.at(3 + i, left).ch, 179) << i;
    EXPECT_EQ(s.at(3 + i, right).ch, 179) << i;
  }
  EXPECT_EQ(s.at(10, left).ch, 192);
  EXPECT_EQ(s.at(10, right).ch, 217);
}

TEST_F(MenuLoopTest, EveryPassStartsOnTheFirstMenu) {
  // Open Help (its document is missing here), then QUIT from Files: had the
  // second pass kept the Help title, Enter Down Enter would not quit.
  Keys({kLeft, kEnter});
  platform.Wait(18.2 * 3);
  Keys({kEnter, kDown, kEnter});
  RunProgram(app);
  EXPECT_EQ(platform.Screen().at(1, 1), (ScreenCell{' ', 0x07}));
}

}  // namespace
}  // namespace velmora
