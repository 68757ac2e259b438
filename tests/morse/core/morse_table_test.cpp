#include "morse/core/morse_table.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace velmora {
namespace {

TEST(MorseTable, EveryEntryIsADistinctCharacterWithADistinctPattern) {
  MorseTable table;
  LoadMorseTable(table);
  ASSERT_EQ(table.size, 41);
  std::set<std::string> patterns, symbols;
  for (int i = 0; i < table.size; ++i) {
    const std::string& p = table.pattern[i];
    EXPECT_GE(p.size(), 1u) << i;
    EXPECT_LE(p.size(), 6u) << i;
    EXPECT_EQ(p.find_first_not_of(".-"), std::string::npos) << i;
    ASSERT_EQ(table.symbol[i].size(), 1u) << i;
    // Each symbol maps back to its own entry, so what is shown is what was sent.
    EXPECT_EQ(MorseIndex(static_cast<unsigned char>(table.symbol[i][0])), i) << table.symbol[i];
    patterns.insert(p);
    symbols.insert(table.symbol[i]);
  }
  EXPECT_EQ(patterns.size(), 41u);
  EXPECT_EQ(symbols.size(), 41u);
}

TEST(MorseTable, PatternsOfCharactersThatAreEasyToGetWrong) {
  const MorseTable& t = TheMorseTable();
  struct Case {
    char ch;
    const char* pattern;
  };
  // The hyphen goes out as the double-dash sign, five elements.
  const Case cases[] = {{'E', "."},     {'T', "-"},      {'0', "-----"},  {'5', "....."},
                        {'-', "-...-"}, {'.', ".-.-.-"}, {',', "--..--"}, {'?', "..--.."},
                        {'/', "-..-."}, {'Q', "--.-"},   {'Y', "-.--"},   {'9', "----."}};
  for (const Case& c : cases)
    EXPECT_EQ(t.pattern[MorseIndex(static_cast<unsigned char>(c.ch))], c.pattern) << c.ch;
}

TEST(MorseIndex, FoldsLowerCaseAndRefusesWhatHasNoPattern) {
  struct Case {
    int ch;
    int index;
  };
  const Case cases[] = {{'A', 0},   {'Z', 25},  {'a', 0},   {'q', 16},  {'z', 25},  {'0', 26},
                        {'9', 35},  {'.', 36},  {',', 37},  {'/', 38},  {'?', 39},  {'-', 40},
                        {' ', -1},  {'\t', -1}, {'\'', -1}, {'\n', -1}, {'\r', -1}, {'@', -1},
                        {'[', -1},  {'`', -1},  {'{', -1},  {':', -1},  {0, -1},    {128, -1},
                        {0xE1, -1}, {255, -1}};
  for (const Case& c : cases)
    EXPECT_EQ(MorseIndex(static_cast<unsigned char>(c.ch)), c.index) << c.ch;
}

}  // namespace
}  // namespace velmora
