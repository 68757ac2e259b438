#include "exam/core/pool_characters.h"

#include "platform/terminal/cp437.h"

namespace velmora {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Windows-1252 codes 128 to 159; the five it leaves undefined read as the
// replacement character.
constexpr char32_t kWindows1252High[32] = {
    0x20AC,       kReplacement, 0x201A, 0x0192, 0x201E, 0x2026,       0x2020, 0x2021,  // 128
    0x02C6,       0x2030,       0x0160, 0x2039, 0x0152, kReplacement, 0x017D, kReplacement,
    kReplacement, 0x2018,       0x2019, 0x201C, 0x201D, 0x2022,       0x2013, 0x2014,  // 144
    0x02DC,       0x2122,       0x0161, 0x203A, 0x0153, kReplacement, 0x017E, 0x0178,
};

// One UTF-8 sequence at text[i]: its code point and length, or length 0
// when the bytes there form none (overlong forms and surrogates included).
std::size_t NextUtf8(std::string_view text, std::size_t i, char32_t& codePoint) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  std::size_t length = 0;
  char32_t value = 0, lowest = 0;
  if (lead < 0x80) {
    codePoint = lead;
    return 1;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, value = lead & 0x1F, lowest = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, value = lead & 0x0F, lowest = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, value = lead & 0x07, lowest = 0x10000;
  } else {
    return 0;
  }
  if (i + length > text.size()) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
    value = (value << 6) | (byte(i + k) & 0x3F);
  }
  if (value < lowest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
  codePoint = value;
  return length;
}

bool IsBlank(char32_t c) {
  return c <= 0x20 || (c >= 0x7F && c <= 0xA0) || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) ||
         c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

bool IsInvisible(char32_t c) {
  return c == 0x00AD || (c >= 0x200B && c <= 0x200F) || c == 0x2060 || c == 0xFEFF ||
         (c >= 0x0300 && c <= 0x036F) || (c >= 0xFE00 && c <= 0xFE0F);
}

// Characters written in another way; the rest go by the code page's own
// glyphs.
const char* PlainEquivalent(char32_t c) {
  switch (c) {
    case 0x2010:
    case 0x2011:
    case 0x2012:
    case 0x2013:
    case 0x2014:
    case 0x2015:
    case 0x2043:
    case 0x2212:
    case 0xFE58:
    case 0xFE63:
    case 0xFF0D:
      return "-";
    case 0x2018:
    case 0x2019:
    case 0x201A:
    case 0x201B:
    case 0x2032:
    case 0x2035:
    case 0x00B4:
    case 0x02B9:
    case 0x02BC:
      return "'";
    case 0x201C:
    case 0x201D:
    case 0x201E:
    case 0x201F:
    case 0x2033:
    case 0x2036:
    case 0x02BA:
      return "\"";
    case 0x2026:
      return "...";
    case 0x2022:
    case 0x2023:
    case 0x25E6:
      return "*";
    case 0x00D7:
      return "x";
    case 0x2044:
    case 0x2215:
      return "/";
    case 0x2039:
      return "<";
    case 0x203A:
      return ">";
    case 0x2190:
      return "<-";
    case 0x2192:
      return "->";
    case 0x02C6:
      return "^";
    case 0x02DC:
      return "~";
    case 0x00A9:
      return "(C)";
    case 0x00AE:
      return "(R)";
    case 0x2122:
      return "(TM)";
    case 0x20AC:
      return "EUR";
    case 0x00B3:
      return "^3";
    case 0x00B9:
      return "^1";
    case 0x00BE:
      return "3/4";
    case 0x2153:
      return "1/3";
    case 0x2154:
      return "2/3";
    case 0xFB00:
      return "ff";
    case 0xFB01:
      return "fi";
    case 0xFB02:
      return "fl";
    case 0xFB03:
      return "ffi";
    case 0xFB04:
      return "ffl";
    case 0x03BB:
      return "lambda";
    case 0x0394:
      return "delta";
    case 0x2126:  // the ohm sign is the capital omega of the code page
      return "\xEA";
    case 0x03BC:  // Greek mu, the micro sign's twin
      return "\xE6";
    case 0x03B8:
      return "\xE9";
    default:
      return nullptr;
  }
}

}  // namespace

bool IsValidUtf8(std::string_view bytes) {
  char32_t ignored = 0;
  for (std::size_t i = 0; i < bytes.size();) {
    const std::size_t length = NextUtf8(bytes, i, ignored);
    if (length == 0) return false;
    i += length;
  }
  return true;
}

std::u32string DecodeUtf8(std::string_view bytes) {
  std::u32string text;
  text.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size();) {
    char32_t c = 0;
    const std::size_t length = NextUtf8(bytes, i, c);
    text.push_back(length == 0 ? kReplacement : c);
    i += length == 0 ? 1 : length;
  }
  return text;
}

std::u32string DecodePoolText(std::string_view bytes) {
  if (IsValidUtf8(bytes)) {
    std::u32string text = DecodeUtf8(bytes);
    if (!text.empty() && text.front() == 0xFEFF) text.erase(0, 1);
    return text;
  }
  std::u32string text;
  text.reserve(bytes.size());
  for (const char byte : bytes) {
    const auto b = static_cast<unsigned char>(byte);
    text.push_back(b >= 0x80 && b < 0xA0 ? kWindows1252High[b - 0x80] : b);
  }
  return text;
}

std::string ToBankCharacters(std::u32string_view text) {
  std::string out;
  out.reserve(text.size());
  bool blank = false;
  for (const char32_t c : text) {
    if (IsInvisible(c)) continue;
    if (IsBlank(c)) {
      blank = !out.empty();
      continue;
    }
    if (blank) out.push_back(' ');
    blank = false;
    if (c < 0x7F) {
      out.push_back(static_cast<char>(c));
    } else if (const char* plain = PlainEquivalent(c)) {
      out += plain;
    } else {
      const int code = Cp437FromUnicode(c);
      // The code page's pictures for control codes are no text.
      out.push_back(code >= 0x80 && code < 0xFF ? static_cast<char>(code) : '?');
    }
  }
  return out;
}

}  // namespace velmora
