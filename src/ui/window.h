// Window frames: a rectangle of blanks in one color inside a one-cell frame
// of line characters, optionally titled in the top line, optionally with a
// shade-character shadow, optionally opened with a growing animation.
// The rectangle given is the interior; the frame lies one cell outside it.
// Neither routine saves what lies under the window.
#pragma once

#include <string_view>

#include "ui/screen.h"

namespace velmora {

// Frame styles: 1 single, 2 double, 3 double sides with single top and
// bottom, 4 single sides with double top and bottom, 5 (and 0) blank.
// explode = -1 grows the window from its center; shadow 0 is none, -1 black,
// anything else the shadow's attribute; titleFg = -1 draws the title in the
// frame's attribute. A title longer than the frame width less 5 is not shown.
constexpr int kBlankFrame = 0, kSingleFrame = 1, kDoubleFrame = 2, kDoubleSideFrame = 3,
              kDoubleTopFrame = 4;
constexpr int kGrow = -1, kNoGrow = 0;
constexpr int kNoShadow = 0, kBlackShadow = -1;
constexpr int kTitleInFrameColor = -1;

void BWINDOW(Platform& platform, int top, int left, int bottom, int right, int style, int frameFg,
             int frameBg, int explode, int shadow, int titleFg, std::string_view title);

// The same drawing into an image in memory, never paced.
void DWINDOW(ScreenImage& target, int top, int left, int bottom, int right, int style, int frameFg,
             int frameBg, int explode, int shadow, int titleFg, std::string_view title);

// The corner, horizontal and vertical characters of a style.
struct FrameChars {
  unsigned char topLeft, horizontalTop, topRight, side, bottomLeft, horizontalBottom, bottomRight;
};
FrameChars FrameCharsOf(int style);

}  // namespace velmora
