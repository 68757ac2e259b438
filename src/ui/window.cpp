#include "ui/window.h"

#include <algorithm>
#include <string>

namespace velmora {

FrameChars FrameCharsOf(int style) {
  switch (style) {
    case 1:
      return {218, 196, 191, 179, 192, 196, 217};
    case 2:
      return {201, 205, 187, 186, 200, 205, 188};
    case 3:
      return {214, 196, 183, 186, 211, 196, 189};
    case 4:
      return {213, 205, 184, 179, 212, 205, 190};
    default:
      return {' ', ' ', ' ', ' ', ' ', ' ', ' '};
  }
}

namespace {

constexpr unsigned char kShade = 176;

// Draws one frame with its interior, title and shadow; gives the number of
// cells written.
int DrawFrame(ScreenImage& target, int t, int l, int b, int r, int style, Attr frameAttr,
              int titleFg, int frameBg, std::string_view title, int shadow) {
  const FrameChars fc = FrameCharsOf(style);
  const int w = r - l + 1;
  const int span = std::max(w + 2, 0);
  std::string topLine(span, static_cast<char>(fc.horizontalTop));
  std::string middle(span, ' ');
  std::string bottomLine(span, static_cast<char>(fc.horizontalBottom));
  if (span >= 2) {
    topLine.front() = static_cast<char>(fc.topLeft);
    topLine.back() = static_cast<char>(fc.topRight);
    middle.front() = middle.back() = static_cast<char>(fc.side);
    bottomLine.front() = static_cast<char>(fc.bottomLeft);
    bottomLine.back() = static_cast<char>(fc.bottomRight);
  }
  const bool titled = !title.empty() && static_cast<int>(title.size()) <= span - 5;
  if (titled) topLine.replace(1, title.size() + 2, "[" + std::string(title) + "]");

  int cells = 0;
  PutText(target, topLine, t - 1, l - 1, frameAttr);
  cells += span;
  if (titled && titleFg != -1) PutText(target, title, t - 1, l + 1, MakeAttr(titleFg, frameBg));
  for (int row = t; row <= b; ++row) {
    PutText(target, middle, row, l - 1, frameAttr);
    cells += span;
  }
  PutText(target, bottomLine, b + 1, l - 1, frameAttr);
  cells += span;

  if (shadow != 0) {
    const Attr shadowAttr = shadow == -1 ? 0 : static_cast<Attr>(shadow);
    const std::string two(2, static_cast<char>(kShade));
    for (int row = t; row <= b + 1; ++row) {
      PutText(target, two, row, l - 3, shadowAttr);
      cells += 2;
    }
    PutText(target, std::string(span, static_cast<char>(kShade)), b + 2, l - 3, shadowAttr);
    cells += span;
  }
  return cells;
}

template <typename AfterStep>
void DrawWindow(ScreenImage& target, int top, int left, int bottom, int right, int style,
                int frameFg, int frameBg, int explode, int shadow, int titleFg,
                std::string_view title, AfterStep afterStep) {
  if (style == 0) style = 5;
  const Attr frameAttr = MakeAttr(frameFg, frameBg);
  // A rectangle without an interior has no center to grow from: it is drawn
  // at once (growing it would never reach its sides).
  if (explode != -1 || right < left || bottom < top) {
    afterStep(DrawFrame(target, top, left, bottom, right, style, frameAttr, titleFg, frameBg, title,
                        shadow));
    return;
  }
  const int w = right - left + 1;
  const int h = bottom - top + 1;
  int cl = left + w / 2, cr = right - w / 2, ct = top + h / 2, cb = bottom - h / 2;
  do {
    if (cl > left) cl = std::max(cl - 3, left);
    if (cr < right) cr = std::min(cr + 3, right);
    if (ct > top) --ct;
    if (cb < bottom) ++cb;
    afterStep(DrawFrame(target, ct, cl, cb, cr, style, frameAttr, titleFg, frameBg, title, shadow));
  } while (!(cl == left && cr == right && ct == top && cb == bottom));
}

}  // namespace

void BWINDOW(Platform& platform, int top, int left, int bottom, int right, int style, int frameFg,
             int frameBg, int explode, int shadow, int titleFg, std::string_view title) {
  platform.ShowCursor(false);
  const bool animated = explode == -1;
  DrawWindow(platform.Screen(), top, left, bottom, right, style, frameFg, frameBg, explode, shadow,
             titleFg, title, [&](int cells) {
               // Each step of the growing animation is shown and takes the
               // time its cells took on a retrace-synchronised display.
               if (animated) platform.PaceCells(cells);
             });
}

void DWINDOW(ScreenImage& target, int top, int left, int bottom, int right, int style, int frameFg,
             int frameBg, int explode, int shadow, int titleFg, std::string_view title) {
  DrawWindow(target, top, left, bottom, right, style, frameFg, frameBg, explode, shadow, titleFg,
             title, [](int) {});
}

}  // namespace velmora
