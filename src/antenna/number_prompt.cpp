#include "antenna/number_prompt.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "base/number_text.h"
#include "base/strings.h"
#include "ui/input.h"

namespace velmora {

namespace {

constexpr const char* kRedo = "Redo from start";

// The digits and point of a number from i on, copied to out; false when
// there is no digit. order gets the power of ten of the first significant
// digit.
bool ReadMantissa(std::string_view s, std::size_t& i, std::string& out, long long& order) {
  int digits = 0;
  bool point = false;
  long long integerDigits = 0;    // significant digits before the point
  long long zerosAfterPoint = 0;  // zeros between the point and the first significant digit
  bool significantSeen = false;
  for (; i < s.size(); ++i) {
    const char c = s[i];
    if (c == '.' && !point) {
      point = true;
      out += c;
      continue;
    }
    if (!IsDigit(c)) break;
    ++digits;
    significantSeen = significantSeen || c != '0';
    if (!point && significantSeen) ++integerDigits;
    if (point && !significantSeen) ++zerosAfterPoint;
    out += c;
  }
  order = integerDigits > 0 ? integerDigits - 1 : -zerosAfterPoint - 1;
  return digits > 0;
}

// An exponent from i on (its letter, a sign, digits), copied to out as
// "e" and the rest; false when the letter has no digits after it.
bool ReadExponent(std::string_view s, std::size_t& i, std::string& out, long long& exponent) {
  exponent = 0;
  if (i >= s.size() || !(s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) return true;
  out += 'e';
  ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    negative = s[i] == '-';
    if (negative) out += '-';
    ++i;
  }
  int exponentDigits = 0;
  for (; i < s.size() && IsDigit(s[i]); ++i) {
    ++exponentDigits;
    out += s[i];
    // Saturates: any exponent this long is out of every range anyway.
    exponent = std::min(exponent * 10 + (s[i] - '0'), 1'000'000'000LL);
  }
  if (negative) exponent = -exponent;
  return exponentDigits > 0;
}

// Checks the reply's form and rewrites it the way from_chars reads numbers:
// no blanks, no plus sign, "e" for either exponent letter. The decimal order
// of the value (the power of ten of its first significant digit) comes back
// too, so that a value out of range can be told too large or too small.
// Nothing but blanks reads as "0".
bool NormalizeNumber(std::string_view reply, std::string& out, long long& order) {
  out.clear();
  order = 0;
  const std::size_t first = reply.find_first_not_of(' ');
  if (first == std::string_view::npos) {
    out = "0";
    return true;
  }
  const std::string_view s = reply.substr(first, reply.find_last_not_of(' ') - first + 1);
  std::size_t i = 0;
  if (s[i] == '+' || s[i] == '-') {
    if (s[i] == '-') out += '-';
    ++i;
  }
  long long mantissaOrder = 0, exponent = 0;
  if (!ReadMantissa(s, i, out, mantissaOrder)) return false;
  if (!ReadExponent(s, i, out, exponent)) return false;
  if (i != s.size()) return false;
  order = mantissaOrder + exponent;
  return true;
}

template <typename T>
bool Convert(std::string_view reply, T& value) {
  std::string text;
  long long order = 0;
  if (!NormalizeNumber(reply, text, order)) return false;
  T parsed{};
  const auto result = std::from_chars(text.data(), text.data() + text.size(), parsed);
  if (result.ec == std::errc::result_out_of_range) {
    // Too small for the type reads as 0, as the classic console did; too
    // large is refused.
    if (order >= 0) return false;
    value = 0;
    return true;
  }
  if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return false;
  if (!std::isfinite(parsed)) return false;
  value = parsed;
  return true;
}

// Writes blanks in the current colors over part of a row.
void Wipe(Console& console, int row, int fromCol, int toCol) {
  if (row < 1 || row > kRows || toCol < fromCol) return;
  PutText(console.platform.Screen(), std::string(toCol - fromCol + 1, ' '), row, fromCol,
          CurrentColorsAttr(console));
}

// Reads the reply from the cursor on, echoing it in the current colors.
std::string ReadReply(App& app, const PromptArea& area) {
  Platform& p = app.platform;
  const int row = p.CursorRow();
  const int startCol = p.CursorCol();
  const std::size_t room = static_cast<std::size_t>(std::max(0, area.right - startCol + 1));
  const Attr attr = CurrentColorsAttr(app.console);
  std::string reply;
  auto placeCursor = [&] {
    p.SetCursor(row, std::min(startCol + static_cast<int>(reply.size()), kCols));
  };
  p.ShowCursor(true);
  for (;;) {
    const KeyPress key = WaitKey(p);  // F1 to F9 come as 201 to 209
    const unsigned char ch = key.ch;
    if (ch == 13) break;
    if (ch == 8 || ch == 127) {
      if (!reply.empty()) {
        reply.pop_back();
        PutText(p.Screen(), " ", row, startCol + static_cast<int>(reply.size()), attr);
        placeCursor();
      }
      continue;
    }
    if ((ch >= 32 && ch <= 126) || ch >= 128) {
      if (reply.size() >= room) {
        p.Bell();
        continue;
      }
      PutText(p.Screen(), std::string(1, static_cast<char>(ch)), row,
              startCol + static_cast<int>(reply.size()), attr);
      reply.push_back(static_cast<char>(ch));
      placeCursor();
    }
  }
  p.ShowCursor(false);
  return reply;
}

template <typename Read>
void Ask(App& app, std::string_view prompt, const PromptArea& area, Read read) {
  Platform& p = app.platform;
  Console& console = app.console;
  const int firstRow = p.CursorRow();
  const int firstCol = p.CursorCol();
  const std::string question = std::string(prompt) + "? ";
  const int areaWidth = std::max(0, area.right - area.left + 1);
  const std::string redo = std::string(kRedo).substr(0, areaWidth);
  for (;;) {
    PrintText(console, question);
    const int row = p.CursorRow();
    const std::string reply = ReadReply(app, area);
    if (read(reply)) {
      Locate(console, std::min(row + 1, kRows), area.left);
      return;
    }
    if (row + 2 <= area.bottom) {
      Locate(console, row + 1, area.left);
      PrintText(console, redo);
      Locate(console, row + 2, area.left);
    } else {
      // No room below: back to the first place, with the old replies gone.
      Wipe(console, firstRow, firstCol, area.right);
      for (int r = firstRow + 1; r <= area.bottom; ++r) Wipe(console, r, area.left, area.right);
      if (firstRow + 1 <= area.bottom) {
        Locate(console, firstRow + 1, area.left);
        PrintText(console, redo);
      }
      Locate(console, firstRow, firstCol);
    }
  }
}

}  // namespace

bool ReadReal(std::string_view reply, float& value) {
  return Convert(reply, value);
}

bool ReadInteger(std::string_view reply, int& value) {
  double parsed = 0;
  if (!Convert(reply, parsed)) return false;
  const double rounded = RoundHalfEven(parsed);
  // The target is a 16-bit integer: anything it cannot hold is refused.
  if (rounded < -32768.0 || rounded > 32767.0) return false;
  value = static_cast<int>(rounded);
  return true;
}

void NumberPrompt(App& app, std::string_view prompt, float& target, const PromptArea& area) {
  Ask(app, prompt, area, [&](const std::string& reply) { return ReadReal(reply, target); });
}

void NumberPrompt(App& app, std::string_view prompt, int& target, const PromptArea& area) {
  Ask(app, prompt, area, [&](const std::string& reply) { return ReadInteger(reply, target); });
}

}  // namespace velmora
