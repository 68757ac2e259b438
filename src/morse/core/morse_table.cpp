#include "morse/core/morse_table.h"

namespace velmora {

namespace {

// Letters A to Z, digits 0 to 9, then . , / ? and the hyphen, which goes out
// as the double-dash sign.
constexpr const char* kPatterns[kMorseEntries] = {
    ".-",     "-...",   "-.-.",  "-..",    ".",     "..-.",  "--.",   "....",  "..",
    ".---",   "-.-",    ".-..",  "--",     "-.",    "---",   ".--.",  "--.-",  ".-.",
    "...",    "-",      "..-",   "...-",   ".--",   "-..-",  "-.--",  "--..",  "-----",
    ".----",  "..---",  "...--", "....-",  ".....", "-....", "--...", "---..", "----.",
    ".-.-.-", "--..--", "-..-.", "..--..", "-...-"};

constexpr const char* kSymbols[kMorseEntries] = {
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N",
    "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z", "0", "1",
    "2", "3", "4", "5", "6", "7", "8", "9", ".", ",", "/", "?", "-"};

}  // namespace

void LoadMorseTable(MorseTable& table) {
  table.size = kMorseEntries;
  for (int i = 0; i < kMorseEntries; ++i) table.pattern[i] = kPatterns[i];
  for (int i = 0; i < kMorseEntries; ++i) table.symbol[i] = kSymbols[i];
}

const MorseTable& TheMorseTable() {
  static const MorseTable table = [] {
    MorseTable t;
    LoadMorseTable(t);
    return t;
  }();
  return table;
}

int MorseIndex(unsigned char ch) {
  switch (ch) {
    case '.':
      return 36;
    case ',':
      return 37;
    case '/':
      return 38;
    case '?':
      return 39;
    case '-':
      return 40;
    default:
      break;
  }
  if (ch >= 'a' && ch <= 'z') ch = static_cast<unsigned char>(ch - 32);
  if (ch >= 'A' && ch <= 'Z') return ch - 'A';
  if (ch >= '0' && ch <= '9') return ch - '0' + 26;
  return -1;
}

}  // namespace velmora
