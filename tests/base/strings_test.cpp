#include "base/strings.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(FieldOf, FindsFieldsBetweenDelimiters) {
  struct Case {
    std::string text, delimiter;
    int n, start, length;
  };
  const Case cases[] = {
      {"a,b,d", ",", 2, 3, 1},    {"a,b,d", ",", 3, 5, 1}, {"a,b,d", ",", 4, 6, 0},
      {"a,,b", ",", 2, 3, 0},     {"ab", ",", 1, 1, 2},    {"", ",", 1, 1, 0},
      {"a,b,", ",", 3, 5, 0},     {"a,b", ",", 0, 4, 0},   {"ANS:B", ":", 2, 5, 1},
      {"#:B:note", ":", 2, 3, 1}, {"a,b", ",", 258, 3, 1},  // n is taken modulo 256
  };
  for (const Case& c : cases) {
    int start = -99, length = -99;
    FieldOf(c.text, c.delimiter, c.n, start, length);
    EXPECT_EQ(start, c.start) << c.text << " n=" << c.n;
    EXPECT_EQ(length, c.length) << c.text << " n=" << c.n;
  }
  int start = 42, length = 0;
  FieldOf("a,b", "", 1, start, length);
  EXPECT_EQ(length, -1);
  EXPECT_EQ(start, 42);
}

TEST(RemoveChar, RemovesRunsAndMovesTheRestToTheFront) {
  std::string text = "!!a!b";
  int n = 0;
  RemoveChar(text, "!", n);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(text.substr(0, n), "ab");
  std::string empty;
  RemoveChar(empty, "!", n);
  EXPECT_EQ(n, 0);
}

TEST(TrimBlanks, TrimsEitherEnd) {
  std::string text = "  ab  ";
  int n = 0;
  TrimBlanks(text, 3, n);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(text.substr(0, 2), "ab");
  text = "  ab  ";
  TrimBlanks(text, 2, n);
  EXPECT_EQ(n, 4);
  EXPECT_EQ(text.substr(0, 4), "  ab");
  text = " \t\x01 ";
  TrimBlanks(text, 1, n);
  EXPECT_EQ(n, 0);
}

TEST(STRIPBLK, LeavesShortTextsAlone) {
  struct Case {
    std::string in, out;
  };
  const Case cases[] = {{" ", " "}, {"  ", ""},       {"\tx", "x"},
                        {"", ""},   {" a b ", "a b"}, {"x", "x"}};
  for (const Case& c : cases) {
    std::string text = c.in;
    STRIPBLK(text);
    EXPECT_EQ(text, c.out) << "[" << c.in << "]";
  }
}

TEST(UpperCaseInPlace, FoldsOnlyAsciiLetters) {
  std::string text = "k1abc\x84z{";
  UpperCaseInPlace(text);
  EXPECT_EQ(text, "K1ABC\x84Z{");
}

}  // namespace
}  // namespace velmora
