#include "support/screen_picture.h"

#include <algorithm>
#include <cstdint>

#include "platform/terminal/cp437.h"

namespace velmora::testing {

namespace {

// The characters of a UTF-8 row, each as its own string.
std::vector<std::string> Characters(const std::string& utf8) {
  std::vector<std::string> chars;
  for (std::size_t i = 0; i < utf8.size();) {
    const unsigned char lead = static_cast<unsigned char>(utf8[i]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    chars.push_back(utf8.substr(i, length));
    i += length;
  }
  return chars;
}

std::string GlyphText(std::uint8_t code) {
  std::string text;
  AppendCp437Glyph(text, code == 0 ? ' ' : code);
  return text;
}

// The picture row by row; where a row differs, what was wanted above what
// the screen shows and a caret under each column that differs.
::testing::AssertionResult Compare(const char* what, int top, int left,
                                   const std::vector<std::string>& want,
                                   const std::vector<std::string>& got) {
  bool same = true;
  std::string report;
  for (std::size_t r = 0; r < want.size(); ++r) {
    const std::vector<std::string> w = Characters(want[r]), g = Characters(got[r]);
    std::string marks;
    for (std::size_t c = 0; c < w.size(); ++c) marks += c < g.size() && w[c] == g[c] ? ' ' : '^';
    const bool rowSame = marks.find('^') == std::string::npos;
    same = same && rowSame;
    std::string row = std::to_string(top + static_cast<int>(r));
    row = "\n  row " + std::string(3 - std::min<std::size_t>(row.size(), 3), ' ') + row;
    if (rowSame) {
      report += row + "      |" + got[r] + "|";
    } else {
      report += row + " want |" + want[r] + "|\n          got  |" + got[r] + "|\n" +
                std::string(16, ' ') + marks;
    }
  }
  if (same) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << what << " from row " << top << ", column " << left << " differ:" << report;
}

int WidthOf(const std::vector<std::string>& rows) {
  std::size_t width = 0;
  for (const std::string& row : rows) width = std::max(width, Characters(row).size());
  return static_cast<int>(width);
}

bool Fits(int top, int left, int rows, int cols) {
  return top >= 1 && left >= 1 && top + rows - 1 <= kRows && left + cols - 1 <= kCols;
}

}  // namespace

std::vector<std::string> TextPicture(const ScreenImage& screen, int top, int left, int rows,
                                     int cols) {
  std::vector<std::string> picture;
  for (int r = top; r < top + rows; ++r) {
    std::string row;
    for (int c = left; c < left + cols; ++c) row += GlyphText(screen.at(r, c).ch);
    picture.push_back(row);
  }
  return picture;
}

std::vector<std::string> AttrPicture(const ScreenImage& screen, int top, int left, int rows,
                                     int cols, const AttrLegend& legend) {
  std::vector<std::string> picture;
  for (int r = top; r < top + rows; ++r) {
    std::string row;
    for (int c = left; c < left + cols; ++c) {
      const std::uint8_t attr = screen.at(r, c).attr;
      const auto entry = std::find_if(legend.begin(), legend.end(),
                                      [&](const auto& e) { return e.second == attr; });
      row.push_back(entry == legend.end() ? '?' : entry->first);
    }
    picture.push_back(row);
  }
  return picture;
}

::testing::AssertionResult ShowsText(const ScreenImage& screen, int top, int left,
                                     const std::vector<std::string>& rows) {
  const int cols = WidthOf(rows);
  if (!Fits(top, left, static_cast<int>(rows.size()), cols))
    return ::testing::AssertionFailure() << "the picture does not fit the screen there";
  for (const std::string& row : rows)
    for (const std::string& ch : Characters(row)) {
      char32_t cp = 0;
      std::size_t extra = ch.size() - 1;
      cp = static_cast<unsigned char>(ch[0]) & (extra == 0 ? 0x7F : 0x3F >> extra);
      for (std::size_t k = 1; k < ch.size(); ++k) cp = cp << 6 | (ch[k] & 0x3F);
      if (Cp437FromUnicode(cp) < 0)
        return ::testing::AssertionFailure() << "\"" << ch << "\" is no code page glyph";
    }
  return Compare("glyphs", top, left, rows,
                 TextPicture(screen, top, left, static_cast<int>(rows.size()), cols));
}

::testing::AssertionResult ShowsAttrs(const ScreenImage& screen, int top, int left,
                                      const AttrLegend& legend,
                                      const std::vector<std::string>& rows) {
  const int cols = WidthOf(rows);
  if (!Fits(top, left, static_cast<int>(rows.size()), cols))
    return ::testing::AssertionFailure() << "the picture does not fit the screen there";
  return Compare("attributes", top, left, rows,
                 AttrPicture(screen, top, left, static_cast<int>(rows.size()), cols, legend));
}

}  // namespace velmora::testing
