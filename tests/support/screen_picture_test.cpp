#include "support/screen_picture.h"

#include <gtest/gtest.h>

#include <string>

namespace velmora::testing {
namespace {

TEST(ScreenPicture, MatchesGlyphsAndAttributesAndShowsWhereTheyDiffer) {
  ScreenImage screen;
  screen.at(2, 3) = {201, 0x1E};  // a frame corner
  screen.at(2, 4) = {'A', 0x1E};
  screen.at(3, 3) = {0, 0x70};  // code 0 shows as a blank
  const AttrLegend legend = {{'y', 0x1E}, {'g', 0x70}, {'.', 0x07}};
  EXPECT_TRUE(ShowsText(screen, 2, 3, {"╔A ", "   "}));
  EXPECT_TRUE(ShowsAttrs(screen, 2, 3, legend, {"yy.", "g.."}));

  const ::testing::AssertionResult text = ShowsText(screen, 2, 3, {"╔B ", "   "});
  ASSERT_FALSE(text);
  const std::string message = text.message();
  EXPECT_NE(message.find("row   2 want |╔B |"), std::string::npos) << message;
  EXPECT_NE(message.find("          got  |╔A |"), std::string::npos) << message;
  EXPECT_NE(message.find("\n" + std::string(17, ' ') + "^ "), std::string::npos) << message;
  EXPECT_NE(message.find("row   3      |   |"), std::string::npos) << message;

  const ::testing::AssertionResult attrs = ShowsAttrs(screen, 2, 3, {{'y', 0x1E}}, {"yyy"});
  ASSERT_FALSE(attrs);
  EXPECT_NE(std::string(attrs.message()).find("got  |yy?|"), std::string::npos) << attrs.message();
  // What no code page glyph or the screen can hold is refused outright.
  EXPECT_FALSE(ShowsText(screen, 2, 3, {"€"}));
  EXPECT_FALSE(ShowsText(screen, 25, 80, {"ab"}));
}

}  // namespace
}  // namespace velmora::testing
