#include "morse/core/code_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace velmora {
namespace {

// The symbols as "A|B|_|<AR>", a word space written "_".
std::string Texts(const CodeText& code) {
  std::string s;
  for (const CodeSymbol& symbol : code.symbols)
    s += (s.empty() ? "" : "|") + (symbol.pattern.empty() ? std::string("_") : symbol.text);
  return s;
}

TEST(ParseCodeText, CharactersProsignsWordSpacesAndSkips) {
  struct Case {
    const char* text;
    const char* symbols;
    int skipped;
  };
  const Case cases[] = {
      {"cq de", "C|Q|_|D|E", 0},
      {"Hi, 73.", "H|I|,|_|7|3|.", 0},
      // Runs of blanks, tabs and line ends are one space; none before the
      // first character, one after the last.
      {"  a\t\tb\r\nc \n", "A|_|B|_|C|_", 0},
      {"<AR> <sk><BT>", "<AR>|_|<SK>|<BT>", 0},
      {"<KN>K", "<KN>|K", 0},
      // Not prosigns: the brackets are skipped, the letters sent one by one.
      {"<A R>", "A|_|R", 2},
      {"<>x", "X", 2},
      {"<AR", "A|R", 1},
      {"AR>", "A|R", 1},
      {"A@B#C", "A|B|C", 2},
      // One count for a character written in UTF-8 in two bytes.
      {"caf\xc3\xa9", "C|A|F", 1},
      {"", "", 0},
      {" \n@ ", "", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const CodeText code = ParseCodeText(c.text);
    EXPECT_EQ(Texts(code), c.symbols);
    EXPECT_EQ(code.skipped, c.skipped);
  }
  // A prosign's letters are one pattern: .- and .-. with no gap between.
  const CodeText prosigns = ParseCodeText("<AR><SK><BT>");
  ASSERT_EQ(prosigns.symbols.size(), 3u);
  EXPECT_EQ(prosigns.symbols[0].pattern, ".-.-.");
  EXPECT_EQ(prosigns.symbols[1].pattern, "...-.-");
  EXPECT_EQ(prosigns.symbols[2].pattern, "-...-");
}

// The spans in dots at 20 wpm (a dot 60 ms): "3" a tone of 3, "-7" a silence of 7.
std::string InDots(const std::vector<KeySpan>& spans) {
  std::string s;
  for (const KeySpan& span : spans) {
    const long dots = std::lround(span.seconds / 0.06);
    EXPECT_NEAR(span.seconds, dots * 0.06, 1e-12);
    s += (s.empty() ? "" : " ") + std::string(span.tone ? "" : "-") + std::to_string(dots);
  }
  return s;
}

TEST(KeyCode, ElementGapsCharacterGapsAndWordGaps) {
  const MorseTiming t = MorseTimingFor(20, 20);
  const struct {
    const char* text;
    const char* dots;
  } cases[] = {
      {"E", "1 -3"},
      {"EE", "1 -3 1 -3"},
      {"E E", "1 -7 1 -3"},
      {"E E ", "1 -7 1 -7"},
      {"KM", "3 -1 1 -1 3 -3 3 -1 3 -3"},
      {"<AR>", "1 -1 3 -1 1 -1 3 -1 1 -3"},
      {"AR", "1 -1 3 -3 1 -1 3 -1 1 -3"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(InDots(KeyCode(ParseCodeText(c.text).symbols, t)), c.dots) << c.text;
}

TEST(KeyCode, ParisRepeatedGoesAtTheOverallSpeed) {
  const struct {
    double characterWpm, overallWpm;
  } speeds[] = {{13, 5}, {13, 10}, {13, 13}, {20, 20}, {35, 35}, {50, 50}, {18, 7}, {25, 15}};
  for (const auto& s : speeds) {
    const MorseTiming t = MorseTimingFor(s.characterWpm, s.overallWpm);
    const std::vector<KeySpan> spans = KeyCode(ParseCodeText("PARIS PARIS PARIS ").symbols, t);
    double total = 0, tones = 0;
    for (const KeySpan& span : spans) {
      total += span.seconds;
      if (span.tone) tones += span.seconds;
    }
    EXPECT_NEAR(total, 3 * 60.0 / s.overallWpm, 1e-9) << s.characterWpm << "/" << s.overallWpm;
    // The tones are the characters' own: 22 dots a word at the character speed.
    EXPECT_NEAR(tones, 3 * 22 * 1.2 / s.characterWpm, 1e-9);
  }
}

}  // namespace
}  // namespace velmora
