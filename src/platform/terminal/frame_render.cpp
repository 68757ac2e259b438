#include "platform/terminal/frame_render.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string>

#include "platform/terminal/cp437.h"

namespace velmora {

const std::uint32_t kVgaPalette[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

namespace {

constexpr std::uint16_t kNoPen = 0xFFFF;  // a cell whose contents are unknown

void AppendNumber(std::string& out, int n) {
  char digits[12];
  const auto result = std::to_chars(digits, digits + sizeof digits, n);
  out.append(digits, result.ptr);
}

int DigitCount(int n) {
  return n < 10 ? 1 : n < 100 ? 2 : n < 1000 ? 3 : 4;
}

void AppendCursorPosition(std::string& out, int row, int col) {
  out += "\x1b[";
  if (row != 1 || col != 1) AppendNumber(out, row);
  if (col != 1) {
    out.push_back(';');
    AppendNumber(out, col);
  }
  out.push_back('H');
}

// The colour numbers of the 16 ANSI colours list red before blue; the PC's
// list blue first.
int AnsiIndex(int pc) {
  return ((pc & 1) << 2) | (pc & 2) | ((pc & 4) >> 2);
}

void AppendColor(std::string& out, int color, bool background, ColorMode mode) {
  if (mode == ColorMode::kTrueColor) {
    const std::uint32_t rgb = kVgaPalette[color];
    out += background ? "48;2;" : "38;2;";
    AppendNumber(out, static_cast<int>(rgb >> 16));
    out.push_back(';');
    AppendNumber(out, static_cast<int>((rgb >> 8) & 0xFF));
    out.push_back(';');
    AppendNumber(out, static_cast<int>(rgb & 0xFF));
  } else {
    const int base = (background ? 40 : 30) + (color & 8 ? 60 : 0);
    AppendNumber(out, base + AnsiIndex(color & 7));
  }
}

void AppendPenChange(std::string& out, int from, int to, ColorMode mode) {
  out += "\x1b[";
  bool first = true;
  auto part = [&] {
    if (!first) out.push_back(';');
    first = false;
  };
  if (from < 0) {
    out.push_back('0');
    first = false;
  }
  const int fg = to & 15, bg = (to >> 4) & 15, blink = (to >> 8) & 1;
  if (from < 0 || (from & 15) != fg) {
    part();
    AppendColor(out, fg, false, mode);
  }
  if (from < 0 || ((from >> 4) & 15) != bg) {
    part();
    AppendColor(out, bg, true, mode);
  }
  if ((from < 0 && blink) || (from >= 0 && ((from >> 8) & 1) != blink)) {
    part();
    out += blink ? "5" : "25";
  }
  out.push_back('m');
}

int GlyphLength(std::uint8_t code) {
  const char32_t cp = Cp437ToUnicode(code);
  return cp < 0x80 ? 1 : cp < 0x800 ? 2 : 3;
}

std::uint8_t ShownGlyph(std::uint8_t ch) {
  return ch == 0 ? ' ' : ch;
}

// A blank shows only its background: its foreground and blinking do not
// matter, so they are not changed for it.
bool IsBlank(std::uint8_t glyph) {
  return glyph == ' ' || glyph == 255;
}
constexpr int kBackgroundBits = 0xF0;
bool SameBackground(int a, int b) {
  return (a & kBackgroundBits) == (b & kBackgroundBits);
}

struct Renderer {
  TerminalView& view;
  const FrameRequest& rq;
  std::string& out;

  int Index(int row, int col) const { return (row - 1) * kCols + (col - 1); }

  // The cell under a visible cursor keeps its exact colours: a terminal may
  // draw the cursor in the cell's foreground.
  bool UnderCursor(int row, int col) const {
    return rq.cursorVisible && row == std::clamp(rq.cursorRow, 1, kRows) &&
           col == std::clamp(rq.cursorCol, 1, kCols);
  }
  // Whether a cell drawn with shownPen looks as one drawn with pen.
  bool LooksSame(std::uint8_t glyph, int shownPen, int pen, bool exact) const {
    if (IsBlank(glyph) && !exact) return SameBackground(shownPen, pen);
    return shownPen == pen;
  }

  // Puts the terminal's cursor on a cell of the screen about to be written.
  // Unchanged cells in between are written again when that is shorter than
  // a move.
  void MoveTo(int row, int col) {
    const int termRow = rq.top + row, termCol = rq.left + col;
    if (view.row == termRow && view.col == termCol) return;
    if (view.row == termRow && view.col > rq.left && view.col < termCol) {
      const int gap = termCol - view.col;
      const int firstCol = view.col - rq.left;
      int rewrite = 0;
      for (int c = firstCol; c < col && rewrite >= 0; ++c) {
        const int i = Index(row, c);
        if (view.currentPen < 0 ||
            !LooksSame(view.glyph[i], view.pen[i], view.currentPen, UnderCursor(row, c))) {
          rewrite = -1;
        } else {
          rewrite += GlyphLength(view.glyph[i]);
        }
      }
      const int forward = gap == 1 ? 3 : 3 + DigitCount(gap);
      if (rewrite >= 0 && rewrite <= forward) {
        for (int c = firstCol; c < col; ++c) {
          const int i = Index(row, c);
          AppendCp437Glyph(out, view.glyph[i]);
          view.pen[i] = static_cast<std::uint16_t>(view.currentPen);
        }
      } else {
        out += "\x1b[";
        if (gap != 1) AppendNumber(out, gap);
        out.push_back('C');
      }
    } else {
      AppendCursorPosition(out, termRow, termCol);
    }
    view.row = termRow, view.col = termCol;
  }

  void Cells() {
    const ScreenImage& screen = *rq.screen;
    for (int row = 1; row <= kRows; ++row) {
      for (int col = 1; col <= kCols; ++col) {
        const int i = Index(row, col);
        const ScreenCell& cell = screen.cells[i];
        const std::uint8_t glyph = ShownGlyph(cell.ch);
        const bool exact = UnderCursor(row, col);
        int pen = PenOf(cell.attr, rq.blink);
        if (view.glyph[i] == glyph && view.pen[i] != kNoPen &&
            LooksSame(glyph, view.pen[i], pen, exact))
          continue;
        MoveTo(row, col);
        if (IsBlank(glyph) && !exact && view.currentPen >= 0)
          pen = (view.currentPen & ~kBackgroundBits) | (pen & kBackgroundBits);
        if (pen != view.currentPen) {
          AppendPenChange(out, view.currentPen, pen, rq.colors);
          view.currentPen = pen;
        }
        AppendCp437Glyph(out, glyph);
        view.glyph[i] = glyph, view.pen[i] = static_cast<std::uint16_t>(pen);
        // Past the last column the terminal may keep the cursor where it
        // was (no autowrap): its place is not known then.
        view.col = col == kCols ? 0 : view.col + 1;
      }
    }
  }

  // Whether screen row r would look on the terminal as view row q does.
  bool RowLooksAs(int r, int q) const {
    const ScreenImage& screen = *rq.screen;
    for (int col = 1; col <= kCols; ++col) {
      const int i = Index(q, col);
      const ScreenCell& cell = screen.cells[Index(r, col)];
      const std::uint8_t glyph = ShownGlyph(cell.ch);
      if (view.pen[i] == kNoPen || view.glyph[i] != glyph ||
          !LooksSame(glyph, view.pen[i], PenOf(cell.attr, rq.blink), UnderCursor(r, col)))
        return false;
    }
    return true;
  }

  // Rows that moved up or down together, as a document does when it
  // scrolls in a window, are moved by the terminal itself (a scroll region
  // and one scroll) instead of being written again cell by cell; only the
  // rows that come into view are written afterwards.
  void ScrollMovedRows() {
    struct Move {
      int shift = 0, first = 0, last = 0, saved = 0;
    } best;
    // Rows the terminal already shows right need no move.
    std::array<bool, kRows + 1> alreadyShown{};
    for (int r = 1; r <= kRows; ++r) alreadyShown[r] = RowLooksAs(r, r);
    for (int shift : {1, -1, 2, -2, 3, -3}) {
      int runStart = 0, saved = 0;
      for (int r = 1; r <= kRows + 1; ++r) {
        const int q = r + shift;
        const bool moved = r <= kRows && q >= 1 && q <= kRows && RowLooksAs(r, q);
        if (moved) {
          if (runStart == 0) runStart = r, saved = 0;
          if (!alreadyShown[r]) ++saved;
          continue;
        }
        if (runStart != 0 && saved > best.saved) best = {shift, runStart, r - 1, saved};
        runStart = 0;
      }
    }
    // A scroll costs about as much as a short row; it pays from a few rows.
    if (best.saved < 3) return;
    const int amount = best.shift > 0 ? best.shift : -best.shift;
    const int top = best.shift > 0 ? best.first : best.first - amount;
    const int bottom = best.shift > 0 ? best.last + amount : best.last;
    // The plain colours first, so that the lines coming in (across the whole
    // terminal width) take the terminal's own background; the region, then
    // lines deleted or inserted at its top row, which every terminal named
    // here understands (the Linux console has no scroll-up command).
    out += "\x1b[0m\x1b[";
    view.currentPen = -1;
    AppendNumber(out, rq.top + top);
    out.push_back(';');
    AppendNumber(out, rq.top + bottom);
    out += "r";
    AppendCursorPosition(out, rq.top + top, 1);
    out += "\x1b[";
    if (amount != 1) AppendNumber(out, amount);
    out += best.shift > 0 ? "M" : "L";
    out += "\x1b[r";
    // Setting the scroll region homes the cursor.
    view.row = view.col = 0;
    auto copyRow = [&](int to, int from) {
      std::copy_n(view.glyph.begin() + Index(from, 1), kCols, view.glyph.begin() + Index(to, 1));
      std::copy_n(view.pen.begin() + Index(from, 1), kCols, view.pen.begin() + Index(to, 1));
    };
    auto forgetRow = [&](int row) { std::fill_n(view.pen.begin() + Index(row, 1), kCols, kNoPen); };
    if (best.shift > 0) {
      for (int r = best.first; r <= best.last; ++r) copyRow(r, r + amount);
      for (int r = best.last + 1; r <= bottom; ++r) forgetRow(r);
    } else {
      for (int r = best.last; r >= best.first; --r) copyRow(r, r - amount);
      for (int r = top; r < best.first; ++r) forgetRow(r);
    }
  }

  void Cursor() {
    if (!rq.cursorVisible) return;
    const int shape = rq.cursorShape == CursorShape::kFullBlock ? 2 : 4;
    if (view.cursorShape != shape) {
      out += "\x1b[";
      AppendNumber(out, shape);
      out += " q";
      view.cursorShape = shape;
    }
    const int row = rq.top + std::clamp(rq.cursorRow, 1, kRows);
    const int col = rq.left + std::clamp(rq.cursorCol, 1, kCols);
    if (view.row != row || view.col != col) {
      AppendCursorPosition(out, row, col);
      view.row = row, view.col = col;
    }
    if (!view.cursorVisible) {
      out += "\x1b[?25h";
      view.cursorVisible = true;
    }
  }
};

}  // namespace

std::uint16_t PenOf(std::uint8_t attr, bool blink) {
  const int fg = attr & 15;
  const int bg = blink ? (attr >> 4) & 7 : attr >> 4;
  const int blinking = blink && (attr & 0x80) ? 1 : 0;
  return static_cast<std::uint16_t>(fg | bg << 4 | blinking << 8);
}

void RenderFrame(TerminalView& view, const FrameRequest& rq, std::string& out) {
  if (!rq.cursorVisible && view.cursorVisible) {
    out += "\x1b[?25l";
    view.cursorVisible = false;
  }
  if (!view.valid) {
    // The area around the screen takes the terminal's own background.
    out += "\x1b[0m\x1b[2J";
    view.currentPen = -1;
    view.row = view.col = 0;
    view.pen.fill(kNoPen);
    view.valid = true;
  }
  Renderer r{view, rq, out};
  r.ScrollMovedRows();
  r.Cells();
  r.Cursor();
}

void RenderSizeNotice(TerminalView& view, int rows, int cols, std::string& out) {
  if (view.cursorVisible) out += "\x1b[?25l";
  view = TerminalView{};
  out += "\x1b[0m\x1b[2J";
  const std::string text = "This window is " + std::to_string(cols) + " x " + std::to_string(rows) +
                           ". Press q to quit, or enlarge the window to 80 x 25.";
  // Word by word onto the rows the window has, so that a narrow one shows
  // how to leave too; a word longer than a row is cut.
  const std::size_t width = static_cast<std::size_t>(std::max(cols, 1));
  std::string line;
  int row = 1;
  auto flush = [&] {
    AppendCursorPosition(out, row++, 1);
    out += line.substr(0, width);
    line.clear();
  };
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find(' ', at);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(at, end - at);
    at = end + 1;
    if (!line.empty() && line.size() + 1 + word.size() > width) flush();
    // The question begins a row of its own.
    if (!line.empty() && word == "Press") flush();
    line += (line.empty() ? "" : " ") + word;
  }
  if (!line.empty()) flush();
  view.row = view.col = 0;
}

}  // namespace velmora
