// A small terminal that understands exactly the sequences the frame
// renderer may write, so tests can replay its bytes and look at the result.
// Anything else fails the test.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/terminal/cp437.h"

namespace velmora::testing {

struct ReplayCell {
  int glyph = ' ';                             // cp437 code of what is shown
  std::uint32_t fg = 0xAAAAAA, bg = 0x000000;  // the terminal's defaults
  bool blink = false;
  bool operator==(const ReplayCell&) const = default;
};

struct ReplayTerminal {
  int rows, cols;
  std::vector<ReplayCell> cells;
  int row = 1, col = 1;
  bool cursorVisible = false;
  int cursorShape = 0;
  int bells = 0;
  ReplayCell pen;

  ReplayTerminal(int r, int c) : rows(r), cols(c), cells(r * c) {}
  ReplayCell& At(int r, int c) { return cells[(r - 1) * cols + (c - 1)]; }

  static std::uint32_t Ansi(int n) {
    static const std::uint32_t kColors[16] = {
        0x000000, 0xAA0000, 0x00AA00, 0xAA5500, 0x0000AA, 0xAA00AA, 0x00AAAA, 0xAAAAAA,
        0x555555, 0xFF5555, 0x55FF55, 0xFFFF55, 0x5555FF, 0xFF55FF, 0x55FFFF, 0xFFFFFF};
    return kColors[n];
  }

  void Sgr(const std::vector<int>& p) {
    for (std::size_t i = 0; i < p.size(); ++i) {
      const int v = p[i];
      if (v == 0) {
        pen = ReplayCell{};
      } else if ((v == 38 || v == 48) && i + 4 < p.size() && p[i + 1] == 2) {
        const std::uint32_t rgb = (p[i + 2] << 16) | (p[i + 3] << 8) | p[i + 4];
        (v == 38 ? pen.fg : pen.bg) = rgb;
        i += 4;
      } else if (v >= 30 && v <= 37) {
        pen.fg = Ansi(v - 30);
      } else if (v >= 90 && v <= 97) {
        pen.fg = Ansi(v - 90 + 8);
      } else if (v >= 40 && v <= 47) {
        pen.bg = Ansi(v - 40);
      } else if (v >= 100 && v <= 107) {
        pen.bg = Ansi(v - 100 + 8);
      } else if (v == 5) {
        pen.blink = true;
      } else if (v == 25) {
        pen.blink = false;
      } else {
        ADD_FAILURE() << "unexpected SGR " << v;
      }
    }
  }

  int scrollTop = 1, scrollBottom = 0;  // 0: the last row
  int scrolls = 0;
  // Left and right margins: taken only while the margin mode is on.
  bool marginMode = false;
  int marginLeft = 1, marginRight = 0;  // 0: the last column
  // Erased and scrolled-in cells take the pen's background; without, the
  // terminal's own colors.
  bool fillsWithPen = true;

  int Bottom() const { return scrollBottom ? scrollBottom : rows; }
  int Right() const { return marginRight ? marginRight : cols; }
  ReplayCell Blank() const {
    ReplayCell blank = fillsWithPen ? pen : ReplayCell{};
    blank.glyph = ' ';
    return blank;
  }

  // Moves the rows of the scroll region from row `from` down up (n > 0) or
  // down, between the margins; the rows that come in are blank.
  void Scroll(int n, int from) {
    ++scrolls;
    const int top = std::max(scrollTop, from), bottom = Bottom();
    const ReplayCell blank = Blank();
    std::vector<ReplayCell> old(cells);
    for (int r = top; r <= bottom; ++r) {
      const int from = r + n;
      for (int c = marginLeft; c <= Right(); ++c)
        At(r, c) = from >= top && from <= bottom ? old[(from - 1) * cols + (c - 1)] : blank;
    }
  }

  // A line feed scrolls at the region's bottom, a reverse one at its top.
  void LineFeed(bool reverse) {
    const bool inMargins = col >= marginLeft && col <= Right();
    if (!reverse && row == Bottom()) {
      if (inMargins) Scroll(1, scrollTop);
    } else if (reverse && row == scrollTop) {
      if (inMargins) Scroll(-1, scrollTop);
    } else {
      row = std::clamp(row + (reverse ? -1 : 1), 1, rows);
    }
  }

  void Erase(int from, int to) {
    for (int c = from; c <= std::min(to, cols); ++c) At(row, c) = Blank();
  }

  void Put(char32_t cp) {
    const int code = Cp437FromUnicode(cp);
    if (code < 0) ADD_FAILURE() << "glyph outside the code page: " << static_cast<int>(cp);
    if (row < 1 || row > rows || col < 1 || col > cols) {
      ADD_FAILURE() << "write outside the terminal at " << row << "," << col;
      return;
    }
    ReplayCell c = pen;
    c.glyph = code;
    At(row, col) = c;
    if (col < cols) ++col;  // no autowrap: the last column is overwritten
  }

  void Feed(const std::string& bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
      const unsigned char b = static_cast<unsigned char>(bytes[i]);
      if (b == 0x07) {
        ++bells, ++i;
      } else if (b == '\r') {
        col = 1, ++i;
      } else if (b == '\n') {
        LineFeed(false), ++i;
      } else if (b == 0x1b && i + 1 < bytes.size() && bytes[i + 1] == 'M') {
        LineFeed(true), i += 2;
      } else if (b == 0x1b) {
        ASSERT_LT(i + 1, bytes.size());
        ASSERT_EQ(bytes[i + 1], '[') << "only CSI sequences and reverse index are expected";
        std::size_t j = i + 2;
        bool privateMode = false;
        if (j < bytes.size() && bytes[j] == '?') privateMode = true, ++j;
        std::vector<int> params;
        std::string number;
        bool space = false;
        for (; j < bytes.size(); ++j) {
          const char c = bytes[j];
          if (c >= '0' && c <= '9') {
            number.push_back(c);
          } else if (c == ';') {
            params.push_back(number.empty() ? -1 : std::stoi(number));
            number.clear();
          } else if (c == ' ') {
            space = true;
          } else {
            break;
          }
        }
        ASSERT_LT(j, bytes.size()) << "unfinished sequence";
        if (!number.empty() || !params.empty())
          params.push_back(number.empty() ? -1 : std::stoi(number));
        const char final = bytes[j];
        auto arg = [&](std::size_t k, int fallback) {
          return k < params.size() && params[k] >= 0 ? params[k] : fallback;
        };
        if (privateMode) {
          ASSERT_TRUE(final == 'h' || final == 'l');
          if (arg(0, 0) == 69) {
            marginMode = final == 'h';
            marginLeft = 1, marginRight = 0;
          } else {
            ASSERT_EQ(arg(0, 0), 25);
            cursorVisible = final == 'h';
          }
        } else if (space) {
          ASSERT_EQ(final, 'q');
          cursorShape = arg(0, 0);
        } else if (final == 'H') {
          row = arg(0, 1), col = arg(1, 1);
        } else if (final == 'C') {
          const bool inMargins = col >= marginLeft && col <= Right();
          col = std::min(inMargins ? Right() : cols, col + arg(0, 1));
        } else if (final == 'D') {
          const bool inMargins = col >= marginLeft && col <= Right();
          col = std::max(inMargins ? marginLeft : 1, col - arg(0, 1));
        } else if (final == 'A') {
          row = std::max(row >= scrollTop ? scrollTop : 1, row - arg(0, 1));
        } else if (final == 'B') {
          row = std::min(row <= Bottom() ? Bottom() : rows, row + arg(0, 1));
        } else if (final == 'X') {
          Erase(col, col + arg(0, 1) - 1);
        } else if (final == 'K') {
          ASSERT_EQ(arg(0, 0), 0);
          Erase(col, cols);
        } else if (final == 'S' || final == 'T') {
          Scroll(final == 'S' ? arg(0, 1) : -arg(0, 1), scrollTop);
        } else if (final == 's') {
          ASSERT_TRUE(marginMode) << "margins set while their mode is off";
          marginLeft = arg(0, 1), marginRight = arg(1, cols);
          ASSERT_LT(marginLeft, Right());
          row = col = 1;  // setting the margins homes the cursor
        } else if (final == 'J') {
          ASSERT_EQ(arg(0, 0), 2);
          for (ReplayCell& c : cells) c = Blank();
        } else if (final == 'r') {
          scrollTop = arg(0, 1), scrollBottom = arg(1, rows);
          row = col = 1;  // setting the region homes the cursor
        } else if (final == 'M' || final == 'L') {
          // Lines deleted or inserted at the cursor's row, inside the region.
          Scroll(final == 'M' ? arg(0, 1) : -arg(0, 1), row);
        } else if (final == 'm') {
          if (params.empty()) params.push_back(0);
          Sgr(params);
        } else {
          FAIL() << "unexpected sequence ending " << final;
        }
        i = j + 1;
      } else if (b < 0x20 || b == 0x7f) {
        FAIL() << "raw control byte " << static_cast<int>(b);
      } else {
        // UTF-8
        char32_t cp = b;
        int extra = 0;
        if (b >= 0xF0)
          cp = b & 7, extra = 3;
        else if (b >= 0xE0)
          cp = b & 15, extra = 2;
        else if (b >= 0xC0)
          cp = b & 31, extra = 1;
        ASSERT_LT(i + extra, bytes.size());
        for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (bytes[i + k] & 0x3F);
        Put(cp);
        i += 1 + extra;
      }
    }
  }
};

}  // namespace velmora::testing
