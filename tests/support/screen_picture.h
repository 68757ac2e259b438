// A region of the screen stated as a picture: its rows as text, one
// character a cell (code page 437 glyphs written as the characters they
// show, so a frame reads as a frame), and where colors matter a second
// picture of the same rows with one letter a cell for its attribute, by a
// legend. A mismatch is reported as both pictures side by side with the
// differing columns marked.
//
//   EXPECT_TRUE(ShowsText(screen, 4, 9, {"╔══╗",
//                                         "║  ║"}));
//   EXPECT_TRUE(ShowsAttrs(screen, 4, 9, {{'f', 0x6F}, {'s', 0x00}},
//                          {"ffff",
//                           "ffss"}));
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/platform.h"

namespace velmora::testing {

// The letter for each attribute a picture of colors uses.
using AttrLegend = std::vector<std::pair<char, std::uint8_t>>;

// The glyphs of the region whose top left cell is (top, left), as many rows
// and columns as given: UTF-8, one character a cell.
std::vector<std::string> TextPicture(const ScreenImage& screen, int top, int left, int rows,
                                     int cols);
// The attributes of that region through the legend; '?' for one it lacks.
std::vector<std::string> AttrPicture(const ScreenImage& screen, int top, int left, int rows,
                                     int cols, const AttrLegend& legend);

// Whether the region from (top, left), as wide as the rows given, shows
// these glyphs (each a code page 437 character written in UTF-8).
::testing::AssertionResult ShowsText(const ScreenImage& screen, int top, int left,
                                     const std::vector<std::string>& rows);
// Whether it shows these attributes, one legend letter a cell.
::testing::AssertionResult ShowsAttrs(const ScreenImage& screen, int top, int left,
                                      const AttrLegend& legend,
                                      const std::vector<std::string>& rows);

}  // namespace velmora::testing
