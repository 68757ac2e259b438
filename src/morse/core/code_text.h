// Text as the keyer sends it, and the keyed sound it becomes: characters
// and prosigns by their dot-dash patterns, and the spaces between words.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "morse/core/keyer_timing.h"

namespace velmora {

struct CodeSymbol {
  std::string pattern;  // "." and "-" sent left to right; empty for a word space
  std::string text;     // what it stands for: "A", "<AR>", or " " for a word space
};

struct CodeText {
  std::vector<CodeSymbol> symbols;
  int skipped = 0;  // characters that have no pattern, left out
};

// Letters in either case, digits and . , / ? - are characters. A run of them
// in angle brackets, such as <AR>, <SK> or <BT>, is one prosign: its letters
// go out as one character, without a character gap between them. Blanks,
// tabs and line ends are word spaces, a run of them one space; before the
// first character they are dropped. Everything else (a lone "<" or ">"
// among it) is skipped and counted, a character written in UTF-8 once.
CodeText ParseCodeText(std::string_view text);

// One stretch of keyed sound: a tone or a silence.
struct KeySpan {
  bool tone = false;
  double seconds = 0;
};

// The sound of the symbols: each element followed by the element gap, each
// character by the rest of the character gap, each word space by the rest
// of the word gap. Silences that follow each other are one span.
std::vector<KeySpan> KeyCode(const std::vector<CodeSymbol>& symbols, const MorseTiming& timing);

}  // namespace velmora
