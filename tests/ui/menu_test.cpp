#include "ui/menu.h"

#include <gtest/gtest.h>

#include "platform/headless/headless_platform.h"
#include "shell/menu_loop.h"
#include "support/test_app.h"

namespace velmora {
namespace {

using testing::RunUntilScriptEnds;

// The main menu's engine call on a headless platform.
template <typename P>
struct MenuRunOn {
  P platform;
  App app{platform};
  MenuTable table = MainMenuTable();
  MenuRequest request;

  explicit MenuRunOn(bool mouse = false) {
    app.mousePresent = mouse ? 2 : 0;
    request = MainMenuRequest(app);
    request.whileWaiting = nullptr;
    // The engine discards keys typed before it starts: script after that.
    platform.Wait(1);
  }
  MenuChoice Run() { return PullDownMenu(platform, table, request); }
  std::string Row(int r) const { return platform.RowText(r); }
};
using MenuRun = MenuRunOn<HeadlessPlatform>;

// A mouse driver that can neither move the pointer nor hold it inside a
// rectangle, as on a terminal: the mouse is wherever the user's hand put it.
struct FreePointer : HeadlessPlatform {
  void MouseSetCell(int, int) override {}
  void MouseLimitCells(int, int, int, int) override {}
};

TEST(MenuLayout, MainMenuTitleExtents) {
  MenuRun m;
  const MenuLayout lay = LayoutMenu(m.table, m.request);
  const int starts[] = {0, 13, 20, 30, 39, 45, 53, 62};
  const int ends[] = {0, 19, 29, 38, 44, 52, 61, 67};
  for (int i = 1; i <= 7; ++i) {
    EXPECT_EQ(lay.start[i], starts[i]) << i;
    EXPECT_EQ(lay.end[i], ends[i]) << i;
  }
  EXPECT_EQ(lay.bar.size(), 79u);
  EXPECT_EQ(lay.bar.substr(0, 68),
            " MAIN MENU:  Files  Textbook  Part 97  Code  Charts  Testing  Help  ");
  EXPECT_EQ(lay.width[3], 27);
  EXPECT_EQ(lay.count[7], 0);
}

TEST(Menu, BarIsDrawnWithHighlightAndBlackLastColumn) {
  MenuRun m;
  EXPECT_TRUE(RunUntilScriptEnds([&] { m.Run(); }));
  EXPECT_EQ(m.Row(1).substr(0, 20), " MAIN MENU:  Files  ");
  for (int c = 13; c <= 19; ++c) EXPECT_EQ(m.platform.Attr(1, c), 0xE8) << c;
  EXPECT_EQ(m.platform.Attr(1, 20), 0x8E);
  EXPECT_EQ(m.platform.Attr(1, 21), 0x8F);  // the first letter of Textbook
  EXPECT_EQ(m.platform.Screen().at(1, 80), (ScreenCell{0, 0}));
}

TEST(Menu, FilesDropDownGeometry) {
  MenuRun m;
  m.platform.Key(13);
  EXPECT_TRUE(RunUntilScriptEnds([&] { m.Run(); }));
  const ScreenImage& s = m.platform.Screen();
  EXPECT_EQ(s.at(2, 13).ch, 218);
  EXPECT_EQ(s.at(2, 21).ch, 191);
  EXPECT_EQ(s.at(5, 13).ch, 192);
  EXPECT_EQ(s.at(5, 21).ch, 217);
  EXPECT_EQ(m.platform.Text(3, 15, 5), "Setup");
  EXPECT_EQ(m.platform.Text(4, 15, 4), "QUIT");
  for (int c = 14; c <= 20; ++c) EXPECT_EQ(m.platform.Attr(3, c), 0xF8) << c;
  EXPECT_EQ(m.platform.Attr(3, 13), 0x8E);  // the frame
  EXPECT_EQ(m.platform.Attr(4, 15), 0x8F);
  for (int c = 13; c <= 19; ++c) EXPECT_EQ(m.platform.Attr(1, c), 0xE8);  // title stays lit
}

TEST(Menu, Part97BoxIsAsWideAsItsLongestItem) {
  MenuRun m;
  m.platform.Extended(scan::kRight).Extended(scan::kRight).Key(13);
  EXPECT_TRUE(RunUntilScriptEnds([&] { m.Run(); }));
  const ScreenImage& s = m.platform.Screen();
  EXPECT_EQ(s.at(2, 30).ch, 218);
  EXPECT_EQ(s.at(2, 60).ch, 191);
  EXPECT_EQ(s.at(10, 30).ch, 192);
  EXPECT_EQ(s.at(10, 60).ch, 217);
  EXPECT_EQ(m.platform.Text(4, 32, 27), "STATION OPERATION STANDARDS");
}

TEST(Menu, KeyboardChoices) {
  struct Case {
    const char* name;
    std::vector<KeyPress> keys;
    int menu, item;
  };
  const KeyPress up{0, scan::kUp}, down{0, scan::kDown}, left{0, scan::kLeft},
      right{0, scan::kRight}, enter{13, scan::kEnter}, esc{27, scan::kEsc};
  const Case cases[] = {
      {"quit", {enter, down, enter}, 1, 2},
      {"help from the bar", {left, enter}, 7, 0},
      {"right on help wraps to files", {left, right, enter, enter}, 1, 1},
      {"down wraps to the first item", {enter, down, down, enter}, 1, 1},
      {"up wraps to the last item", {right, enter, up, enter}, 2, 7},
      {"esc on the bar is ignored", {esc, right, enter, enter}, 2, 1},
      {"esc closes and keeps the title", {right, enter, esc, enter, down, enter}, 2, 2},
      {"left and right ignored while open", {enter, right, left, down, enter}, 1, 2},
      {"up and down ignored on the bar", {down, up, enter, enter}, 1, 1},
      {"letters do nothing", {{'T', 0}, enter, enter}, 1, 1},
      {"testing item 4", {left, left, enter, down, down, down, enter}, 6, 4},
  };
  for (const Case& c : cases) {
    MenuRun m;
    for (const KeyPress& k : c.keys) m.platform.Key(k.ch, k.scan);
    const MenuChoice choice = m.Run();
    EXPECT_EQ(choice.menu, c.menu) << c.name;
    EXPECT_EQ(choice.item, c.item) << c.name;
  }
}

TEST(Menu, SeparatorsAreSkippedAndDrawnAcross) {
  HeadlessPlatform p;
  MenuTable t(1, 3);
  t.at(1, 0) = "Edit";
  t.at(1, 1) = "Cut";
  t.at(1, 3) = "Paste";
  MenuRequest rq;
  p.Wait(1);
  rq.menuCount = 1;
  rq.maxItemRow = 3;
  rq.barAttr = 0x70;
  rq.itemAttr = 0x70;
  rq.itemHighlightAttr = 0x07;
  rq.boxFrameAttr = 0x70;
  p.Key(13).Extended(scan::kDown).Key(13);
  const MenuChoice c = PullDownMenu(p, t, rq);
  EXPECT_EQ(c.item, 3);
  EXPECT_EQ(p.Text(4, 2, 9), "\xC3\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xB4");
  HeadlessPlatform q;
  q.Wait(1).Key(13).Extended(scan::kUp).Extended(scan::kUp).Key(13);
  EXPECT_EQ(PullDownMenu(q, t, rq).item, 1);
}

TEST(Menu, TheClockRunsWhileItWaits) {
  MenuRun m;
  int calls = 0;
  m.request.whileWaiting = [&] { ++calls; };
  m.platform.Wait(18.2 * 5).Key(13).Key(13);
  m.Run();
  EXPECT_GE(calls, 5);  // at least once a second
}

TEST(Menu, MouseSweepsAlongTheBarAndChoosesWithTheLeftButton) {
  MenuRun m(true);
  // The engine puts the mouse at the start of each title it moves to, so a
  // sweep to Charts (45..52) is a report past each title in turn; then a
  // click opens it, a move down two rows reaches DIPOLES, a click chooses.
  for (int col : {21, 31, 40, 46}) m.platform.MouseMove(1, col).Wait(1);
  m.platform.MouseClick().Wait(1).MouseMove(4, 47).Wait(1).MouseClick();
  const MenuChoice c = m.Run();
  EXPECT_EQ(c.menu, 5);
  EXPECT_EQ(c.item, 2);
}

TEST(Menu, MouseAboveTheItemsOrRightButtonCloses) {
  MenuRun m(true);
  m.platform.MouseClick().Wait(1).MouseMove(1, 13).Wait(1).Extended(scan::kRight).Key(13).Key(13);
  const MenuChoice c = m.Run();
  EXPECT_EQ(c.menu, 2);  // closed by moving up, so Right moved along the bar
  EXPECT_EQ(c.item, 1);
  MenuRun r(true);
  r.platform.MouseClick().Wait(1).MouseClick(false).Wait(1).Extended(scan::kRight).Key(13).Key(13);
  EXPECT_EQ(r.Run().menu, 2);
}

TEST(Menu, MouseJumpsActOnTheTitleOrItemUnderIt) {
  // One report straight to Help (the driver keeps it on the bar, at Help's
  // first column); one straight from the Testing title to its last item.
  MenuRun bar(true);
  bar.platform.MouseMove(1, 66).Wait(1).MouseClick();
  const MenuChoice help = bar.Run();
  EXPECT_EQ(help.menu, 7);
  EXPECT_EQ(help.item, 0);
  MenuRun list(true);
  list.platform.MouseMove(1, 56).Wait(1).MouseClick().Wait(1).MouseMove(8, 60).Wait(1).MouseClick();
  const MenuChoice general = list.Run();
  EXPECT_EQ(general.menu, 6);
  EXPECT_EQ(general.item, 6);
}

TEST(Menu, PointerTheProgramCannotMove) {
  using Script = void (*)(HeadlessPlatform&);
  struct Case {
    const char* what;
    Script script;
    int menu, item;
  };
  // Titles: Files 13..19, Textbook 20..29 (its list rows 3..9, columns
  // 20..41), Code 39..44, Charts 45..52, Testing 53..61, Help 62..67.
  const Case cases[] = {
      {"a click on Textbook, then down a row at a time to POWER SUPPLIES",
       [](HeadlessPlatform& p) {
         p.MouseMove(1, 23).Wait(1).MouseClick();
         for (int row = 1; row <= 6; ++row) p.Wait(1).MouseMove(row, 23);
         p.Wait(1).MouseClick();
       },
       2, 4},
      {"a jump from Files to Help",
       [](HeadlessPlatform& p) {
         p.MouseMove(1, 15).Wait(1).MouseMove(1, 64).Wait(1).MouseClick();
       },
       7, 0},
      {"the jump and the click in one poll",
       [](HeadlessPlatform& p) { p.MouseMove(1, 64).MouseClick(); }, 7, 0},
      {"a click on Testing, then straight down to its last item",
       [](HeadlessPlatform& p) {
         p.MouseMove(1, 56).Wait(1).MouseClick().Wait(1).MouseMove(8, 60).Wait(1).MouseClick();
       },
       6, 6},
      {"resting on POWER SUPPLIES while the keyboard opens Textbook",
       [](HeadlessPlatform& p) {
         p.MouseMove(6, 23).Wait(1).Extended(scan::kRight).Wait(1).Key(13).Wait(1).MouseClick();
       },
       2, 4},
      {"the press counts where it went down, not where the pointer went next",
       [](HeadlessPlatform& p) {
         p.MouseMove(1, 23).Wait(1).MouseClick().Wait(1).MouseMove(6, 23);
         p.Wait(1).MouseClick().MouseMove(7, 23);
       },
       2, 4},
      {"keys move the highlight away from a pointer at rest",
       [](HeadlessPlatform& p) {
         p.MouseMove(1, 41).Wait(1).MouseClick().Wait(1).MouseMove(3, 42);
         p.Wait(1).Extended(scan::kDown).Wait(5).Key(13);
       },
       4, 2},
      {"a click on the frame does nothing",
       [](HeadlessPlatform& p) {
         p.MouseMove(1, 15).Wait(1).MouseClick().Wait(1).MouseMove(2, 15).Wait(1).MouseClick();
         p.Wait(1).MouseMove(4, 15).Wait(1).MouseClick();
       },
       1, 2},
      // Closing shows in what Enter, Enter choose next.
      {"back up onto the bar from inside the list closes it",
       [](HeadlessPlatform& p) {
         p.MouseMove(1, 23).Wait(1).MouseClick().Wait(1).MouseMove(4, 23).Wait(1).MouseMove(2, 23);
         p.Wait(1).Key(13).Key(13);
       },
       2, 1},
      {"onto another title while a list is open",
       [](HeadlessPlatform& p) {
         p.MouseMove(1, 23).Wait(1).MouseClick().Wait(1).MouseMove(1, 47).Wait(1).Key(13).Key(13);
       },
       5, 1},
      {"a click below the list closes it without choosing",
       [](HeadlessPlatform& p) {
         p.MouseMove(1, 15).Wait(1).MouseClick().Wait(1).MouseMove(12, 15).Wait(1).MouseClick();
         p.Wait(1).Extended(scan::kRight).Key(13).Key(13);
       },
       2, 1},
      {"a click on the title of the open list closes it",
       [](HeadlessPlatform& p) {
         p.MouseMove(1, 15).Wait(1).MouseClick().Wait(1).MouseClick();
         p.Wait(1).Extended(scan::kRight).Key(13).Key(13);
       },
       2, 1},
      {"a click beside the titles does nothing",
       [](HeadlessPlatform& p) {
         p.MouseMove(1, 5).Wait(1).MouseClick().Wait(1).MouseMove(10, 40).Wait(1).MouseClick();
         p.Wait(1).Extended(scan::kRight).Key(13).Key(13);
       },
       2, 1},
  };
  for (const Case& c : cases) {
    MenuRunOn<FreePointer> m(true);
    c.script(m.platform);
    MenuChoice choice{};
    const bool ranOut = RunUntilScriptEnds([&] { choice = m.Run(); });
    EXPECT_FALSE(ranOut) << c.what;
    EXPECT_EQ(choice.menu, c.menu) << c.what;
    EXPECT_EQ(choice.item, c.item) << c.what;
  }
}

TEST(Menu, PointerOverASeparatorLeavesTheHighlight) {
  FreePointer p;
  MenuTable t(1, 3);
  t.at(1, 0) = "Edit";  // bar columns 2..7, its list rows 3..5
  t.at(1, 1) = "Cut";
  t.at(1, 3) = "Paste";
  MenuRequest rq;
  rq.mouseButtons = 2;
  rq.menuCount = 1;
  rq.maxItemRow = 3;
  p.Wait(1).MouseMove(1, 4).MouseClick().Wait(1).MouseMove(3, 5).Wait(1).MouseMove(4, 5);
  p.Wait(1).MouseClick().Wait(1).Key(13);
  const MenuChoice c = PullDownMenu(p, t, rq);
  EXPECT_EQ(c.item, 1);
}

TEST(Menu, KeysTypedBeforeItStartsAreDiscarded) {
  HeadlessPlatform p;
  App app{p};
  MenuRequest rq = MainMenuRequest(app);
  rq.whileWaiting = nullptr;
  p.Key(13).Key(13).Wait(1).Extended(scan::kLeft).Key(13);
  EXPECT_EQ(PullDownMenu(p, MainMenuTable(), rq).menu, 7);
}

TEST(Menu, WithoutAMouseButtonsAreIgnored) {
  MenuRun m(false);
  m.platform.MouseClick().Extended(scan::kRight).Key(13).Key(13);
  const MenuChoice c = m.Run();
  EXPECT_EQ(c.menu, 2);
}

}  // namespace
}  // namespace velmora
