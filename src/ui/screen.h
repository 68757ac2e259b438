// Direct cell primitives: they read and write screen cells (or the cells of
// an image in memory) without moving the cursor. None of them clips at the
// end of a row: a text that passes column 80 goes on in the next row. They
// never write outside the 2,000 cells.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace velmora {

using Attr = std::uint8_t;
using RegionBuffer = std::vector<ScreenCell>;

// The color numbers of the palette.
namespace color {
constexpr int kBlack = 0, kBlue = 1, kGreen = 2, kCyan = 3, kRed = 4, kMagenta = 5, kBrown = 6,
              kLightGrey = 7, kDarkGrey = 8, kLightBlue = 9, kLightGreen = 10, kLightCyan = 11,
              kLightRed = 12, kLightMagenta = 13, kYellow = 14, kBrightWhite = 15;
// The number the screens pass for a dark-grey background: MakeAttr keeps it
// modulo 16.
constexpr int kDarkGreyBackground = 56;
}  // namespace color

// (bg mod 16) x 16, with bit 7 also set when fg has bit 4, and fg mod 16: 56 as a
// background is dark grey, 16 to 31 as a foreground sets bit 7.
Attr MakeAttr(int fg, int bg);

// Cells of a rectangle, each side taken modulo 256; -1 for an impossible one.
int RegionBufferSize(int top, int left, int bottom, int right);

void SaveRegion(const ScreenImage& source, RegionBuffer& buffer, int top, int left, int bottom,
                int right);
void RestoreRegion(ScreenImage& target, const RegionBuffer& buffer, int top, int left, int bottom,
                   int right);
// The image-to-buffer copy; the same as SaveRegion on an image in memory.
inline void SaveImageRegion(const ScreenImage& image, int top, int left, int bottom, int right,
                            RegionBuffer& buffer) {
  SaveRegion(image, buffer, top, left, bottom, right);
}

void ClearScreenAttr(ScreenImage& target, Attr attr);
void PutText(ScreenImage& target, std::string_view text, int row, int col, Attr attr);
inline void PrintAttr(Platform& platform, std::string_view text, int row, int col, Attr attr) {
  PutText(platform.Screen(), text, row, col, attr);
}
void PaintAttr(ScreenImage& target, int top, int left, int bottom, int right, Attr attr);

// The start column of a centered text: (80 - length) / 2, rounded down.
int CenterColumn(std::size_t length);
void CenterAttr(Platform& platform, int row, std::string_view text, Attr attr);

}  // namespace velmora
