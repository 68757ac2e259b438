#include "morse/core/code_text.h"

#include "morse/core/morse_table.h"

namespace velmora {

namespace {

bool IsWordSpace(char ch) {
  return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r' || ch == '\f' || ch == '\v';
}

int IndexOf(char ch) {
  return MorseIndex(static_cast<unsigned char>(ch));
}

// The prosign that starts at text[at] (a "<"): its symbol and its length in
// the text, or a length of 0 when no sendable run closes with ">" there.
std::size_t Prosign(std::string_view text, std::size_t at, CodeSymbol& symbol) {
  symbol = CodeSymbol{"", "<"};
  std::size_t i = at + 1;
  for (; i < text.size() && IndexOf(text[i]) >= 0; ++i) {
    symbol.pattern += TheMorseTable().pattern[IndexOf(text[i])];
    symbol.text += TheMorseTable().symbol[IndexOf(text[i])];
  }
  if (i == at + 1 || i == text.size() || text[i] != '>') return 0;
  symbol.text += '>';
  return i + 1 - at;
}

void AddSilence(std::vector<KeySpan>& spans, double seconds) {
  if (!spans.empty() && !spans.back().tone) {
    spans.back().seconds += seconds;
  } else {
    spans.push_back({false, seconds});
  }
}

}  // namespace

CodeText ParseCodeText(std::string_view text) {
  CodeText code;
  for (std::size_t i = 0; i < text.size();) {
    const char ch = text[i];
    if (IsWordSpace(ch)) {
      if (!code.symbols.empty() && !code.symbols.back().pattern.empty())
        code.symbols.push_back({"", " "});
      ++i;
      continue;
    }
    CodeSymbol prosign;
    if (ch == '<') {
      if (const std::size_t length = Prosign(text, i, prosign)) {
        code.symbols.push_back(prosign);
        i += length;
        continue;
      }
    }
    const int index = IndexOf(ch);
    if (index < 0) {
      // A character written in UTF-8 is counted once, at its first byte.
      if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80) ++code.skipped;
    } else {
      code.symbols.push_back({TheMorseTable().pattern[index], TheMorseTable().symbol[index]});
    }
    ++i;
  }
  return code;
}

std::vector<KeySpan> KeyCode(const std::vector<CodeSymbol>& symbols, const MorseTiming& timing) {
  std::vector<KeySpan> spans;
  for (const CodeSymbol& symbol : symbols) {
    if (symbol.pattern.empty()) {
      AddSilence(spans, WordRest(timing));
      continue;
    }
    for (char element : symbol.pattern) {
      spans.push_back({true, element == '.' ? timing.dot : timing.dash});
      AddSilence(spans, timing.elementGap);
    }
    AddSilence(spans, CharacterRest(timing));
  }
  return spans;
}

}  // namespace velmora
