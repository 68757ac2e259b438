#include "ui/window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless/headless_platform.h"
#include "support/screen_picture.h"

namespace velmora {
namespace {

using testing::ShowsAttrs;
using testing::ShowsText;

TEST(Window, DoubleFrameWithShadowLandsOutsideTheInterior) {
  HeadlessPlatform p;
  BWINDOW(p, 5, 10, 7, 50, 2, 15, 6, 0, -1, 0, "");
  // The frame round rows 5 to 7 and columns 10 to 50, white on brown; the
  // shadow two columns wide on the left and one row below, ending two
  // columns short of the frame's right edge.
  const std::vector<std::string> glyphs = {
      "    ╔═════════════════════════════════════════╗ ",
      "  ░░║                                         ║ ",
      "  ░░║                                         ║ ",
      "  ░░║                                         ║ ",
      "  ░░╚═════════════════════════════════════════╝ ",
      "  ░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░   ",
  };
  const std::vector<std::string> attrs = {
      "wwwwfffffffffffffffffffffffffffffffffffffffffffw",
      "wwssfffffffffffffffffffffffffffffffffffffffffffw",
      "wwssfffffffffffffffffffffffffffffffffffffffffffw",
      "wwssfffffffffffffffffffffffffffffffffffffffffffw",
      "wwssfffffffffffffffffffffffffffffffffffffffffffw",
      "wwssssssssssssssssssssssssssssssssssssssssssswww",
  };
  EXPECT_TRUE(ShowsText(p.Screen(), 4, 5, glyphs));
  EXPECT_TRUE(ShowsAttrs(p.Screen(), 4, 5, {{'w', 0x07}, {'f', 0x6F}, {'s', 0x00}}, attrs));
  EXPECT_FALSE(p.CursorVisible());
}

TEST(Window, StylesDrawTheirCorners) {
  struct Case {
    int style;
    unsigned char tl, tr, bl, br, side;
  };
  const Case cases[] = {{1, 218, 191, 192, 217, 179}, {2, 201, 187, 200, 188, 186},
                        {3, 214, 183, 211, 189, 186}, {4, 213, 184, 212, 190, 179},
                        {5, ' ', ' ', ' ', ' ', ' '}, {0, ' ', ' ', ' ', ' ', ' '}};
  for (const Case& c : cases) {
    HeadlessPlatform p;
    ClearScreenAttr(p.Screen(), 0);
    for (auto& cell : p.Screen().cells) cell.ch = 'x';
    BWINDOW(p, 3, 3, 4, 6, c.style, 7, 0, 0, 0, 0, "");
    EXPECT_EQ(p.Screen().at(2, 2).ch, c.tl) << c.style;
    EXPECT_EQ(p.Screen().at(2, 7).ch, c.tr) << c.style;
    EXPECT_EQ(p.Screen().at(5, 2).ch, c.bl) << c.style;
    EXPECT_EQ(p.Screen().at(5, 7).ch, c.br) << c.style;
    EXPECT_EQ(p.Screen().at(3, 2).ch, c.side) << c.style;
  }
}

TEST(Window, TitleShownOnlyWhenTwoFrameCharactersStayBeforeTheCorner) {
  // Interior width W = 10: a title of W - 3 = 7 characters fits, 8 does not.
  HeadlessPlatform p;
  BWINDOW(p, 3, 11, 4, 20, 2, 1, 7, 0, 0, 4, "1234567");
  EXPECT_EQ(p.Text(2, 10, 12), "\xC9[1234567]\xCD\xBB");
  EXPECT_EQ(p.Attr(2, 11), MakeAttr(1, 7));  // the brackets keep the frame color
  EXPECT_EQ(p.Attr(2, 12), MakeAttr(4, 7));  // the title takes its own
  HeadlessPlatform q;
  BWINDOW(q, 3, 11, 4, 20, 2, 1, 7, 0, 0, 4, "12345678");
  EXPECT_EQ(q.Text(2, 10, 12), "\xC9" + std::string(10, '\xCD') + "\xBB");
  HeadlessPlatform r;
  BWINDOW(r, 3, 11, 4, 20, 2, 1, 7, 0, 0, -1, "ab");
  EXPECT_EQ(r.Attr(2, 12), MakeAttr(1, 7));  // titleFg -1: the frame's color
}

TEST(Window, GrowsFromTheCentreThreeColumnsAndOneRowAStep) {
  HeadlessPlatform p;
  ClearScreenAttr(p.Screen(), 0);
  p.RecordPacedFrames(true);
  BWINDOW(p, 5, 10, 7, 50, 2, 15, 6, -1, 0, 0, "");
  const auto& frames = p.PacedFrames();
  // Interior columns 27..33, 24..36, ..., 12..48, then 10..50: seven steps.
  ASSERT_EQ(frames.size(), 7u);
  const int lefts[] = {27, 24, 21, 18, 15, 12, 10};
  for (std::size_t i = 0; i < frames.size(); ++i) {
    EXPECT_EQ(frames[i].at(4, lefts[i] - 1).ch, 201) << "step " << i;
    EXPECT_EQ(frames[i].at(8, 61 - lefts[i]).ch, 188) << "step " << i;
  }
  EXPECT_EQ(frames[0].at(5, 25).attr, 0);  // nothing drawn outside the first frame yet
  EXPECT_EQ(p.Screen(), frames.back());
}

TEST(Window, ARectangleWithoutInteriorIsDrawnAtOnceEvenWhenGrowing) {
  HeadlessPlatform p;
  p.RecordPacedFrames(true);
  BWINDOW(p, 5, 20, 7, 10, 1, 7, 0, -1, 0, -1, "");  // right before left
  BWINDOW(p, 9, 10, 7, 20, 1, 7, 0, -1, 0, -1, "");  // bottom above top
  EXPECT_EQ(p.PacedFrames().size(), 2u);             // one step each: no growing
}

TEST(Window, DwindowDrawsTheSameIntoAnImage) {
  HeadlessPlatform p;
  ScreenImage image;
  image.cells.fill(ScreenCell{0, 0});
  BWINDOW(p, 2, 2, 4, 9, 1, 14, 56, 0, 0, 0, "");
  DWINDOW(image, 2, 2, 4, 9, 1, 14, 56, 0, 0, 0, "");
  for (int r = 1; r <= 5; ++r)
    for (int c = 1; c <= 10; ++c) EXPECT_EQ(image.at(r, c), p.Screen().at(r, c));
  EXPECT_EQ(image.at(1, 1).attr, 0x8E);
}

}  // namespace
}  // namespace velmora
