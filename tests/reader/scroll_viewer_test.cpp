#include "reader/scroll_viewer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/headless/headless_platform.h"
#include "support/test_app.h"

namespace velmora {
namespace {

using Script = std::function<void(HeadlessPlatform&)>;

// Records "R001 ...", "R002 ..." of 70 characters, the last one a marker
// in column 70.
LineStore NumberedStore(int records) {
  LineStore store;
  ResizeLineStore(store, kDocumentStoreElements);
  for (int n = 1; n <= records; ++n) {
    std::string number = std::to_string(n);
    std::string record = "R" + std::string(3 - number.size(), '0') + number;
    record += std::string(65, '.') + "|";
    LineStorePut(store, n, record);
  }
  return store;
}

// Opens the document window of the reading activity over the records and
// feeds it the script; the viewer is left waiting when the script ends.
void RunViewer(HeadlessPlatform& p, const LineStore& store, int count, const Script& script) {
  script(p);
  testing::RunUntilScriptEnds(
      [&] { ScrollViewer(p, store, 70, count, 5, 4, 18, 76, 2, 0x8F, 0x8F, 14, " T "); });
}

// The record on the first text row ("R017"), or blanks on an empty page.
std::string TopShown(const HeadlessPlatform& p) {
  return p.Text(5, 5, 4);
}

// Each key arrives after a pause, so that every one is a poll of its own.
Script Keys(std::initializer_list<std::uint8_t> scans, int times = 1) {
  std::vector<std::uint8_t> keys(scans);
  return [keys, times](HeadlessPlatform& p) {
    for (int i = 0; i < times; ++i)
      for (std::uint8_t s : keys) p.Wait(1).Extended(s);
  };
}
Script Controls(const std::string& chars) {
  return [chars](HeadlessPlatform& p) {
    for (char c : chars) p.Wait(1).Key(static_cast<std::uint8_t>(c));
  };
}

struct ScrollCase {
  const char* what;
  Script script;
  const char* top;
};

void ExpectTops(int records, const std::vector<ScrollCase>& cases) {
  const LineStore store = NumberedStore(records);
  for (const ScrollCase& c : cases) {
    HeadlessPlatform p;
    RunViewer(p, store, records, c.script);
    EXPECT_EQ(TopShown(p), c.top) << records << " records: " << c.what;
  }
}

TEST(ReaderViewer, ThirtyRecordsByKeys) {
  using namespace scan;
  ExpectTops(30, {
                     {"opens at the top", Keys({}), "R001"},
                     {"line down stops with record 30 on the last row", Keys({kDown}, 20), "R017"},
                     {"line up from the top", Keys({kUp}), "R001"},
                     {"line up", Keys({kDown, kDown, kDown, kUp}), "R003"},
                     {"page down", Keys({kPgDn}), "R015"},
                     {"page down onto a nearly blank page", Keys({kPgDn}, 2), "R029"},
                     {"page down falls back to the last full page", Keys({kPgDn}, 3), "R017"},
                     {"and stays there", Keys({kPgDn}, 5), "R017"},
                     {"page up from 29", Keys({kPgDn, kPgDn, kPgUp}), "R015"},
                     {"page up twice from 29", Keys({kPgDn, kPgDn, kPgUp, kPgUp}), "R001"},
                     {"page up from 17", Keys({kEnd, kPgUp}), "R003"},
                     {"page up twice from 17", Keys({kEnd, kPgUp, kPgUp}), "R001"},
                     {"end", Keys({kEnd}), "R017"},
                     {"end from 29", Keys({kPgDn, kPgDn, kEnd}), "R017"},
                     {"ctrl-end", Keys({kCtrlEnd}), "R017"},
                     {"home", Keys({kEnd, kHome}), "R001"},
                     {"ctrl-home", Keys({kEnd, kCtrlHome}), "R001"},
                     {"line down at the end", Keys({kEnd, kDown}), "R017"},
                     {"line up at the end", Keys({kEnd, kUp}), "R016"},
                     {"keys the viewer does not know", Keys({kF1, kIns, kDel, kCtrlLeft}), "R001"},
                 });
}

TEST(ReaderViewer, ThirtyRecordsByControlKeys) {
  ExpectTops(30, {
                     {"ctrl-x", Controls("\x18\x18"), "R003"},
                     {"ctrl-e", Controls("\x18\x18\x05"), "R002"},
                     {"ctrl-c", Controls("\x03\x03"), "R029"},
                     {"ctrl-r", Controls("\x03\x03\x12"), "R015"},
                     {"letters and Enter do nothing", Controls("xX\r q"), "R001"},
                 });
}

TEST(ReaderViewer, FourteenRecordsNeverMove) {
  using namespace scan;
  ExpectTops(14, {
                     {"line down", Keys({kDown}, 3), "R001"},
                     {"page down", Keys({kPgDn}, 3), "R001"},
                     {"end", Keys({kEnd}), "R001"},
                     {"page up", Keys({kPgUp}), "R001"},
                 });
}

TEST(ReaderViewer, MouseButtons) {
  ExpectTops(
      30, {
              {"left scrolls down",
               [](HeadlessPlatform& p) {
                 for (int i = 0; i < 3; ++i) p.Wait(1).MouseClick(true);
               },
               "R004"},
              {"right scrolls up",
               [](HeadlessPlatform& p) {
                 for (int i = 0; i < 3; ++i) p.Wait(1).MouseClick(true);
                 p.Wait(1).MouseClick(false);
               },
               "R003"},
              {"presses in one poll make one step",
               [](HeadlessPlatform& p) { p.Wait(1).MouseClick(true, 5); }, "R002"},
              {"a button beats a key of the same poll and the key is gone",
               [](HeadlessPlatform& p) {
                 p.Wait(1).Extended(scan::kPgDn);
                 p.Wait(1).Extended(scan::kDown).MouseClick(false);
               },
               "R014"},
              {"left stops at the last full page",
               [](HeadlessPlatform& p) { p.Wait(1).Extended(scan::kEnd).Wait(1).MouseClick(true); },
               "R017"},
              {"the wheel scrolls down a line per notch",
               [](HeadlessPlatform& p) {
                 for (int i = 0; i < 3; ++i) p.Wait(1).MouseWheel(1);
               },
               "R004"},
              {"and up",
               [](HeadlessPlatform& p) { p.Wait(1).MouseWheel(3).Wait(1).MouseWheel(-1); }, "R003"},
              {"notches in one poll all count",
               [](HeadlessPlatform& p) { p.Wait(1).MouseWheel(2).MouseWheel(3); }, "R006"},
              {"notches and a key in one poll both act",
               [](HeadlessPlatform& p) { p.Wait(1).MouseWheel(2).Extended(scan::kPgDn); }, "R017"},
              {"the wheel stops at the last full page and at the top",
               [](HeadlessPlatform& p) {
                 p.Wait(1).MouseWheel(40).Wait(1).Extended(scan::kUp).Wait(1).MouseWheel(-40);
               },
               "R001"},
              {"down to the last full page", [](HeadlessPlatform& p) { p.Wait(1).MouseWheel(40); },
               "R017"},
          });
}

TEST(ReaderViewer, ButtonsAndTheWheelDoNothingWithoutAMouseDriver) {
  const LineStore store = NumberedStore(30);
  HeadlessPlatform p;
  p.SetMousePresent(false);
  RunViewer(p, store, 30, [](HeadlessPlatform& q) {
    q.Wait(1).MouseClick(true, 1).Wait(1).MouseClick(true, 1).Wait(1).MouseWheel(4);
    q.Wait(1).Extended(scan::kDown);
  });
  EXPECT_EQ(TopShown(p), "R002");
}

TEST(ReaderViewer, DrawsTheFrameAndTheMargins) {
  const LineStore store = NumberedStore(30);
  HeadlessPlatform p;
  p.SetBlink(false);
  RunViewer(p, store, 30, Keys({scan::kPgDn}, 2));  // records 29 and 30, then twelve blank rows
  EXPECT_EQ(p.Text(4, 3, 9), "\xC9[ T ]\xCD\xCD\xCD");
  EXPECT_EQ(p.Screen().at(4, 77).ch, 0xBB);
  EXPECT_EQ(p.Screen().at(19, 3).ch, 0xC8);
  EXPECT_EQ(p.Screen().at(19, 77).ch, 0xBC);
  EXPECT_EQ(p.Screen().at(12, 3).ch, 0xBA);
  EXPECT_EQ(p.Attr(4, 3), 0x8F);
  EXPECT_EQ(p.Attr(4, 5), 0x0E);  // the title: yellow on the frame's black
  EXPECT_EQ(p.Attr(4, 4), 0x8F);

  const std::string record29 = "R029" + std::string(65, '.') + "|";
  EXPECT_EQ(p.Text(5, 4, 73), " " + record29 + "  ");  // columns 4, 75 and 76 stay blank
  EXPECT_EQ(p.Text(6, 5, 4), "R030");
  for (int row = 7; row <= 18; ++row) EXPECT_EQ(p.Text(row, 4, 73), std::string(73, ' ')) << row;
  for (int row = 5; row <= 18; ++row)
    for (int col = 4; col <= 76; ++col) ASSERT_EQ(p.Attr(row, col), 0x8F) << row << "," << col;
}

TEST(ReaderViewer, SeventyCharacterRecordsDoNotScrollSideways) {
  const LineStore store = NumberedStore(30);
  HeadlessPlatform p;
  RunViewer(p, store, 30, [](HeadlessPlatform& q) {
    for (int i = 0; i < 3; ++i) q.Wait(1).Extended(scan::kRight).Wait(1).Key(4);  // Ctrl-D
  });
  EXPECT_EQ(p.Text(5, 5, 4), "R001");
  EXPECT_EQ(p.Screen().at(5, 75).ch, ' ');
}

TEST(ReaderViewer, ColumnsScrollInANarrowWindow) {
  // 35 visible characters of 70: the first column goes as far as 36.
  const LineStore store = NumberedStore(3);
  auto shownAfter = [&](const Script& script) {
    HeadlessPlatform p;
    script(p);
    testing::RunUntilScriptEnds(
        [&] { ScrollViewer(p, store, 70, 3, 5, 4, 18, 40, 1, 0x07, 0x07, 14, ""); });
    return p.Text(5, 4, 37);
  };
  const std::string record = "R001" + std::string(65, '.') + "|";
  EXPECT_EQ(shownAfter(Keys({})), " " + record.substr(0, 35) + " ");
  EXPECT_EQ(shownAfter(Keys({scan::kRight}, 2)), " " + record.substr(2, 35) + " ");
  EXPECT_EQ(shownAfter(Keys({scan::kRight}, 50)), " " + record.substr(35, 35) + " ");
  EXPECT_EQ(shownAfter(Controls("\x04\x04\x04\x13")), " " + record.substr(2, 35) + " ");
  EXPECT_EQ(shownAfter(Keys({scan::kLeft})), " " + record.substr(0, 35) + " ");
}

TEST(ReaderViewer, EscPutsBackTheScreenItCovered) {
  const LineStore store = NumberedStore(30);
  auto patterned = [](HeadlessPlatform& p) {
    for (int i = 0; i < kCells; ++i)
      p.Screen().cells[i] =
          ScreenCell{static_cast<std::uint8_t>('!' + i % 90),
                     static_cast<std::uint8_t>(0x10 + i % 0x60)};  // never a viewer color
    return p.Screen();
  };

  // While it is open, only rows 4 to 19, columns 3 to 77 have changed.
  HeadlessPlatform open;
  const ScreenImage before = patterned(open);
  RunViewer(open, store, 30, Keys({scan::kDown, scan::kPgDn}));
  for (int row = 1; row <= kRows; ++row)
    for (int col = 1; col <= kCols; ++col) {
      const bool inside = row >= 4 && row <= 19 && col >= 3 && col <= 77;
      if (inside) {
        ASSERT_NE(open.Screen().at(row, col), before.at(row, col)) << row << "," << col;
      } else {
        ASSERT_EQ(open.Screen().at(row, col), before.at(row, col)) << row << "," << col;
      }
    }

  HeadlessPlatform closed;
  patterned(closed);
  Keys({scan::kDown, scan::kPgDn})(closed);
  closed.Wait(1).Key(27);
  ScrollViewer(closed, store, 30, 30, 5, 4, 18, 76, 2, 0x8F, 0x8F, 14, " T ");
  EXPECT_EQ(closed.Screen(), before);
  EXPECT_TRUE(closed.ScriptDone());
}

TEST(ReaderViewer, AnEmptyDocumentShowsBlankRows) {
  const LineStore store = NumberedStore(0);
  HeadlessPlatform p;
  RunViewer(p, store, 0, Keys({scan::kDown, scan::kPgDn, scan::kEnd, scan::kUp}));
  for (int row = 5; row <= 18; ++row) EXPECT_EQ(p.Text(row, 4, 73), std::string(73, ' '));
}

}  // namespace
}  // namespace velmora
