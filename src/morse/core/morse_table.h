// The characters code practice can send and their dot-dash patterns.
#pragma once

#include <array>
#include <string>

namespace velmora {

constexpr int kMorseEntries = 41;

// Two parallel lists: what entry i sounds like ("." a dot, "-" a dash, sent
// left to right) and the one-character text it stands for.
struct MorseTable {
  int size = 0;
  std::array<std::string, kMorseEntries> pattern;
  std::array<std::string, kMorseEntries> symbol;
};

// Fills the table from the program's constant lists.
void LoadMorseTable(MorseTable& table);

// The table, filled on first use and read-only afterwards.
const MorseTable& TheMorseTable();

// The entry a character is sent as: letters in either case, digits and
// . , / ? -; -1 for a character that has no pattern (a blank, a line end,
// anything else).
int MorseIndex(unsigned char ch);

}  // namespace velmora
