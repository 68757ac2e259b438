// Whether a replayed terminal shows the frame that was asked for.
#pragma once

#include <algorithm>
#include <string>

#include "platform/replay_terminal.h"
#include "platform/terminal/frame_render.h"

namespace velmora::testing {

// The first place where the terminal differs from the frame, in words; empty
// when it shows the frame: the glyphs and colors of the screen in its area
// of the terminal (a blank shows only its background, except under the
// cursor), blanks in the terminal's own background around it, and the
// cursor as asked (its place held inside the screen).
inline std::string FrameDifference(const ReplayTerminal& term, const FrameRequest& rq) {
  const int cursorRow = std::clamp(rq.cursorRow, 1, kRows);
  const int cursorCol = std::clamp(rq.cursorCol, 1, kCols);
  for (int r = 1; r <= term.rows; ++r) {
    for (int c = 1; c <= term.cols; ++c) {
      const int sr = r - rq.top, sc = c - rq.left;
      ReplayCell want;
      if (sr >= 1 && sr <= kRows && sc >= 1 && sc <= kCols) {
        const ScreenCell& cell = rq.screen->at(sr, sc);
        want.glyph = cell.ch == 0 ? ' ' : cell.ch;
        const std::uint16_t pen = PenOf(cell.attr, rq.blink);
        want.fg = kVgaPalette[pen & 15];
        want.bg = kVgaPalette[(pen >> 4) & 15];
        want.blink = (pen >> 8) & 1;
      }
      const ReplayCell& got = term.cells[(r - 1) * term.cols + (c - 1)];
      const bool cursorCell = rq.cursorVisible && sr == cursorRow && sc == cursorCol;
      const bool blank = (want.glyph == ' ' || want.glyph == 255) && !cursorCell;
      if (got.glyph != want.glyph || got.bg != want.bg ||
          (!blank && (got.fg != want.fg || got.blink != want.blink))) {
        return "cell " + std::to_string(r) + "," + std::to_string(c) + ": glyph " +
               std::to_string(got.glyph) + " fg " + std::to_string(got.fg) + " bg " +
               std::to_string(got.bg) + " blink " + std::to_string(got.blink) + ", want glyph " +
               std::to_string(want.glyph) + " fg " + std::to_string(want.fg) + " bg " +
               std::to_string(want.bg) + " blink " + std::to_string(want.blink);
      }
    }
  }
  if (term.cursorVisible != rq.cursorVisible) return "cursor visibility";
  if (rq.cursorVisible) {
    if (term.row != rq.top + cursorRow || term.col != rq.left + cursorCol)
      return "cursor at " + std::to_string(term.row) + "," + std::to_string(term.col);
    if (term.cursorShape != (rq.cursorShape == CursorShape::kFullBlock ? 2 : 4))
      return "cursor shape " + std::to_string(term.cursorShape);
  }
  return "";
}

}  // namespace velmora::testing
