#include "platform/terminal/frame_render.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdlib>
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

// The color numbers of the 16 ANSI colors list red before blue; the PC's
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

  // The cell under a visible cursor keeps its exact colors: a terminal may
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

  // Whether the screen spans the terminal's width, so that cells erased or
  // scrolled in can only be cells of the screen.
  bool SpansWidth() const { return rq.left == 0 && rq.terminalCols == kCols; }

  // The cheapest bytes that bring the cursor from column from (0: not
  // known) to column to of the same row.
  static std::string ColumnMove(int from, int to) {
    std::string shortest;
    auto consider = [&](std::string candidate) {
      if (shortest.empty() || candidate.size() < shortest.size()) shortest = std::move(candidate);
    };
    auto relative = [](int n, char final) {
      std::string move = "\x1b[";
      if (n != 1) AppendNumber(move, n);
      move.push_back(final);
      return move;
    };
    if (from == to) return "";
    if (to == 1) return "\r";
    consider("\r" + relative(to - 1, 'C'));
    if (from > 0 && from < to) consider(relative(to - from, 'C'));
    if (from > to) consider(relative(from - to, 'D'));
    return shortest;
  }

  // The bytes that move the cursor from row view.row to termRow, keeping
  // its column: line feeds, or a relative move. False when the move would
  // pass an edge of the scroll region: a line feed there scrolls, and a
  // relative move up from at or below its top (down from at or above its
  // bottom) stops at that edge.
  bool RowMove(int termRow, std::string& move) const {
    const int d = termRow - view.row;
    if (d == 0) return true;
    if (view.regionTop != 0) {
      if (d < 0 && view.row >= view.regionTop && termRow < view.regionTop) return false;
      if (d > 0 && view.row <= view.regionBottom && termRow > view.regionBottom) return false;
    }
    if (d > 0 && d <= 3) {
      move.append(static_cast<std::size_t>(d), '\n');
      return true;
    }
    move += "\x1b[";
    if (std::abs(d) != 1) AppendNumber(move, std::abs(d));
    move.push_back(d > 0 ? 'B' : 'A');
    return true;
  }

  // The bytes of the unchanged cells from the cursor up to col of the same
  // row written again, when they look as the pen would draw them; false
  // when they do not.
  bool Rewrite(int row, int col, std::string& bytes) const {
    const int firstCol = view.col - rq.left;
    for (int c = firstCol; c < col; ++c) {
      const int i = Index(row, c);
      if (view.currentPen < 0 ||
          !LooksSame(view.glyph[i], view.pen[i], view.currentPen, UnderCursor(row, c)))
        return false;
      AppendCp437Glyph(bytes, view.glyph[i]);
    }
    return true;
  }

  // Puts the terminal's cursor on a cell of the screen about to be written,
  // by the shortest of an absolute move, relative moves, carriage return and
  // line feeds, or writing the unchanged cells in between again.
  void MoveTo(int row, int col) {
    const int termRow = rq.top + row, termCol = rq.left + col;
    if (view.row == termRow && view.col == termCol) return;
    std::string best;
    AppendCursorPosition(best, termRow, termCol);
    std::string relative;
    if (view.row > 0 && RowMove(termRow, relative)) {
      relative += ColumnMove(view.col, termCol);
      if (relative.size() < best.size()) best = relative;
    }
    std::string rewrite;
    if (view.row == termRow && view.col > rq.left && view.col < termCol &&
        Rewrite(row, col, rewrite) && rewrite.size() <= best.size()) {
      for (int c = view.col - rq.left; c < col; ++c)
        view.pen[Index(row, c)] = static_cast<std::uint16_t>(view.currentPen);
      best = rewrite;
    }
    out += best;
    view.row = termRow, view.col = termCol;
  }

  // Whether screen cell (row, col) needs writing.
  bool Stale(int row, int col) const {
    const int i = Index(row, col);
    const ScreenCell& cell = rq.screen->cells[i];
    const std::uint8_t glyph = ShownGlyph(cell.ch);
    return !(view.glyph[i] == glyph && view.pen[i] != kNoPen &&
             LooksSame(glyph, view.pen[i], PenOf(cell.attr, rq.blink), UnderCursor(row, col)));
  }

  // From a blank about to be written, the blanks of the same background
  // that follow it in the row are erased instead of written when that is
  // shorter: to the end of the line when the screen's right edge is the
  // terminal's, else a count of characters. The pen holds the background;
  // the cursor stays. Gives the last column erased, or 0 for none.
  int EraseBlankRun(int row, int col) {
    if (!rq.eraseFillsBackground || view.currentPen < 0) return 0;
    int last = col, stale = 0;
    while (last <= kCols) {
      const ScreenCell& cell = rq.screen->cells[Index(row, last)];
      if (!IsBlank(ShownGlyph(cell.ch)) || UnderCursor(row, last) ||
          !SameBackground(PenOf(cell.attr, rq.blink), view.currentPen))
        break;
      if (Stale(row, last)) ++stale;
      ++last;
    }
    --last;
    const int count = last - col + 1;
    const bool toLineEnd = last == kCols && rq.left + kCols == rq.terminalCols;
    std::string erase = "\x1b[";
    if (!toLineEnd && count != 1) AppendNumber(erase, count);
    erase.push_back(toLineEnd ? 'K' : 'X');
    // Past the erased run the cursor must still be moved on.
    const std::size_t cost = erase.size() + (last == kCols ? 0 : 3 + DigitCount(count));
    if (cost >= static_cast<std::size_t>(stale)) return 0;
    out += erase;
    for (int c = col; c <= last; ++c) {
      const int i = Index(row, c);
      view.glyph[i] = ' ', view.pen[i] = static_cast<std::uint16_t>(view.currentPen);
    }
    return last;
  }

  void Cells() {
    const ScreenImage& screen = *rq.screen;
    for (int row = 1; row <= kRows; ++row) {
      for (int col = 1; col <= kCols; ++col) {
        if (!Stale(row, col)) continue;
        const int i = Index(row, col);
        const ScreenCell& cell = screen.cells[i];
        const std::uint8_t glyph = ShownGlyph(cell.ch);
        const bool exact = UnderCursor(row, col);
        int pen = PenOf(cell.attr, rq.blink);
        MoveTo(row, col);
        if (IsBlank(glyph) && !exact && view.currentPen >= 0)
          pen = (view.currentPen & ~kBackgroundBits) | (pen & kBackgroundBits);
        if (pen != view.currentPen) {
          AppendPenChange(out, view.currentPen, pen, rq.colors);
          view.currentPen = pen;
        }
        if (IsBlank(glyph) && !exact) {
          const int erasedTo = EraseBlankRun(row, col);
          if (erasedTo > 0) {
            col = erasedTo;
            continue;
          }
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

  // Whether column col is the same cell in every row from top to bottom,
  // on the terminal now and on the screen to come: such a column need not
  // move when those rows scroll.
  bool ColumnStandsStill(int col, int top, int bottom) const {
    const int ref = Index(top, col);
    if (view.pen[ref] == kNoPen) return false;
    const std::uint8_t glyph = view.glyph[ref];
    for (int r = top; r <= bottom; ++r) {
      const int i = Index(r, col);
      const ScreenCell& cell = rq.screen->cells[i];
      if (UnderCursor(r, col) || view.pen[i] == kNoPen || view.glyph[i] != glyph ||
          !LooksSame(glyph, view.pen[i], view.pen[ref], false) || ShownGlyph(cell.ch) != glyph ||
          !LooksSame(glyph, view.pen[ref], PenOf(cell.attr, rq.blink), false))
        return false;
    }
    return true;
  }

  // The pen most cells of the rows coming into view are drawn in, between
  // columns first and last.
  int CommonPen(int fromRow, int toRow, int first, int last) const {
    std::array<int, 512> counts{};
    int best = -1;
    for (int r = fromRow; r <= toRow; ++r) {
      for (int c = first; c <= last; ++c) {
        const int pen = PenOf(rq.screen->cells[Index(r, c)].attr, rq.blink);
        if (best < 0 || ++counts[pen] > counts[best]) best = pen;
      }
    }
    return best;
  }

  // How many cells of rows fromRow to toRow, between columns first and
  // last, still need writing when they come in as blanks of pen.
  int CellsToWrite(int pen, int fromRow, int toRow, int first, int last) const {
    int count = 0;
    for (int r = fromRow; r <= toRow; ++r) {
      for (int c = first; c <= last; ++c) {
        const ScreenCell& cell = rq.screen->cells[Index(r, c)];
        if (!IsBlank(ShownGlyph(cell.ch)) || !SameBackground(PenOf(cell.attr, rq.blink), pen))
          ++count;
      }
    }
    return count;
  }

  // A scroll of the rows top to bottom of the screen (between columns first
  // and last) by amount rows, up or down; rows inFirst to inLast come in.
  struct Scroll {
    bool up = true;
    int amount = 0, top = 0, bottom = 0, inFirst = 0, inLast = 0;
    int first = 1, last = kCols;
    bool Confined() const { return first > 1 || last < kCols; }
  };

  // A digest of each row's glyphs and backgrounds, on the screen to come
  // and on the terminal (0 for a row holding a cell not known): rows that
  // look the same have the same digest, so most rows that do not are told
  // apart without comparing them cell by cell.
  std::array<std::uint64_t, kRows + 1> screenDigest{}, viewDigest{};
  std::array<bool, kRows + 1> viewKnown{};
  void DigestRows() {
    constexpr std::uint64_t kStart = 1469598103934665603ULL, kPrime = 1099511628211ULL;
    auto mix = [](std::uint64_t digest, int glyph, int pen) {
      return (digest ^ static_cast<std::uint64_t>(glyph | (pen & kBackgroundBits) << 4)) * kPrime;
    };
    for (int r = 1; r <= kRows; ++r) {
      std::uint64_t onScreen = kStart, onView = kStart;
      bool known = true;
      for (int c = 1; c <= kCols; ++c) {
        const int i = Index(r, c);
        const ScreenCell& cell = rq.screen->cells[i];
        onScreen = mix(onScreen, ShownGlyph(cell.ch), PenOf(cell.attr, rq.blink));
        onView = mix(onView, view.glyph[i], view.pen[i]);
        known = known && view.pen[i] != kNoPen;
      }
      screenDigest[r] = onScreen, viewDigest[r] = onView, viewKnown[r] = known;
    }
  }
  bool RowMayLookAs(int r, int q) const {
    return viewKnown[q] && screenDigest[r] == viewDigest[q] && RowLooksAs(r, q);
  }

  // The run of rows that moved together by up to three rows and saves the
  // most rows from being written; false when no run saves enough.
  bool FindScroll(Scroll& scroll) {
    DigestRows();
    struct Move {
      int shift = 0, first = 0, last = 0, saved = 0;
    } best;
    // Rows the terminal already shows right need no move.
    std::array<bool, kRows + 1> alreadyShown{};
    for (int r = 1; r <= kRows; ++r) alreadyShown[r] = RowMayLookAs(r, r);
    for (int shift : {1, -1, 2, -2, 3, -3}) {
      int runStart = 0, saved = 0;
      for (int r = 1; r <= kRows + 1; ++r) {
        const int q = r + shift;
        if (r <= kRows && q >= 1 && q <= kRows && RowMayLookAs(r, q)) {
          if (runStart == 0) runStart = r, saved = 0;
          saved += alreadyShown[r] ? 0 : 1;
          continue;
        }
        if (runStart != 0 && saved > best.saved) best = {shift, runStart, r - 1, saved};
        runStart = 0;
      }
    }
    // A scroll costs about as much as a short row; it pays from a few rows.
    if (best.saved < 3) return false;
    scroll.up = best.shift > 0;
    scroll.amount = std::abs(best.shift);
    scroll.top = scroll.up ? best.first : best.first - scroll.amount;
    scroll.bottom = scroll.up ? best.last + scroll.amount : best.last;
    scroll.inFirst = scroll.up ? best.last + 1 : scroll.top;
    scroll.inLast = scroll.up ? scroll.bottom : best.first - 1;
    return true;
  }

  // Columns that stand still in every row of the region (a window's frame
  // and what is beside it) are left out of the scroll where the terminal
  // can confine it to the columns between.
  void ConfineColumns(Scroll& scroll) const {
    if (!rq.sideMargins) return;
    while (scroll.first < scroll.last && ColumnStandsStill(scroll.first, scroll.top, scroll.bottom))
      ++scroll.first;
    while (scroll.last > scroll.first && ColumnStandsStill(scroll.last, scroll.top, scroll.bottom))
      --scroll.last;
  }

  // Lines that come in take the pen's background on some terminals and the
  // terminal's own on others. Where they may reach beyond the screen the
  // plain colors are set first, so a larger terminal's margins stay clean;
  // otherwise, where the terminal paints with the pen, the pen most of them
  // are drawn in is set when the blanks it saves writing outweigh changing
  // to it, and only when their first cell takes it too (else the pen
  // changes straight back). True when the lines come in as blanks known in
  // the current pen.
  bool PenForIncoming(const Scroll& sc) {
    if (!sc.Confined() && !SpansWidth()) {
      out += "\x1b[0m";
      view.currentPen = -1;
      return false;
    }
    if (!rq.eraseFillsBackground) return false;
    const int pen = CommonPen(sc.inFirst, sc.inLast, sc.first, sc.last);
    std::string change;
    AppendPenChange(change, view.currentPen, pen, rq.colors);
    const int costNow = view.currentPen < 0 ? kCols * sc.amount
                                            : CellsToWrite(view.currentPen, sc.inFirst, sc.inLast,
                                                           sc.first, sc.last);
    const int costWithPen = CellsToWrite(pen, sc.inFirst, sc.inLast, sc.first, sc.last) +
                            static_cast<int>(change.size());
    const int firstPen = PenOf(rq.screen->cells[Index(sc.inFirst, sc.first)].attr, rq.blink);
    if (pen != view.currentPen && SameBackground(firstPen, pen) && costWithPen < costNow) {
      out += change;
      view.currentPen = pen;
    }
    return true;
  }

  // The bytes of the scroll: the region (kept from the frame before when it
  // is the same), then within side margins a scroll command, or else line
  // feeds at the region's bottom (reverse ones at its top), which leave the
  // cursor on a row that came in.
  void WriteScroll(const Scroll& sc) {
    const int termTop = rq.top + sc.top, termBottom = rq.top + sc.bottom;
    if (view.regionTop != termTop || view.regionBottom != termBottom) {
      out += "\x1b[";
      AppendNumber(out, termTop);
      out.push_back(';');
      AppendNumber(out, termBottom);
      out += "r";
      view.regionTop = termTop, view.regionBottom = termBottom;
      view.row = view.col = 0;  // setting the region homes the cursor
    }
    if (!sc.Confined()) {
      MoveTo(sc.up ? sc.bottom : sc.top, 1);
      for (int n = 0; n < sc.amount; ++n) out += sc.up ? "\n" : "\x1bM";
      return;
    }
    if (!view.sideMarginMode) {
      out += "\x1b[?69h";
      view.sideMarginMode = true;
    }
    out += "\x1b[";
    AppendNumber(out, rq.left + sc.first);
    out.push_back(';');
    AppendNumber(out, rq.left + sc.last);
    out += "s\x1b[";
    if (sc.amount != 1) AppendNumber(out, sc.amount);
    out += sc.up ? "S" : "T";
    // Full margins again (setting them homes the cursor), so that every
    // other move and write of the frame meets the whole row.
    out += "\x1b[s";
    view.row = view.col = 0;
  }

  // The view after the scroll: the moved rows copied, the rows that came in
  // blanks in the pen when that is known, else unknown.
  void MoveViewRows(const Scroll& sc, bool incomingKnown) {
    const int width = sc.last - sc.first + 1;
    auto copyRow = [&](int to, int from) {
      std::copy_n(view.glyph.begin() + Index(from, sc.first), width,
                  view.glyph.begin() + Index(to, sc.first));
      std::copy_n(view.pen.begin() + Index(from, sc.first), width,
                  view.pen.begin() + Index(to, sc.first));
    };
    if (sc.up) {
      for (int r = sc.top; r < sc.inFirst; ++r) copyRow(r, r + sc.amount);
    } else {
      for (int r = sc.bottom; r > sc.inLast; --r) copyRow(r, r - sc.amount);
    }
    const std::uint16_t pen = incomingKnown ? static_cast<std::uint16_t>(view.currentPen) : kNoPen;
    for (int r = sc.inFirst; r <= sc.inLast; ++r) {
      std::fill_n(view.glyph.begin() + Index(r, sc.first), width, ' ');
      std::fill_n(view.pen.begin() + Index(r, sc.first), width, pen);
      // Under the cursor the colors must be exact, and the foreground of
      // a cell that came in is the terminal's to choose.
      for (int c = sc.first; c <= sc.last; ++c)
        if (UnderCursor(r, c)) view.pen[Index(r, c)] = kNoPen;
    }
  }

  // Rows that moved up or down together, as a document does when it
  // scrolls in a window, are moved by the terminal itself instead of being
  // written again cell by cell; only the rows that come into view are
  // written afterwards. The region stays set for the next frame.
  void ScrollMovedRows() {
    Scroll scroll;
    if (!FindScroll(scroll)) return;
    ConfineColumns(scroll);
    const bool incomingKnown = PenForIncoming(scroll);
    WriteScroll(scroll);
    MoveViewRows(scroll, incomingKnown);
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
    MoveTo(std::clamp(rq.cursorRow, 1, kRows), std::clamp(rq.cursorCol, 1, kCols));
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
    // A frame cut short may have left a scroll region.
    if (view.regionTop != 0) out += "\x1b[r";
    view.regionTop = view.regionBottom = 0;
  }
  Renderer r{view, rq, out};
  r.ScrollMovedRows();
  r.Cells();
  r.Cursor();
}

void RenderSizeNotice(TerminalView& view, int rows, int cols, std::string& out) {
  if (view.cursorVisible) out += "\x1b[?25l";
  if (view.regionTop != 0) out += "\x1b[r";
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
