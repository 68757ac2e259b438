// Small routines on byte strings. Those that shorten a text work in place
// without changing its length: they move the kept characters to the front
// and give the new length; the caller keeps that many characters.
#pragma once

#include <string>
#include <vector>

namespace velmora {

// a to z become A to Z; every other byte, 128 up included, stays.
void UpperCaseInPlace(std::string& text);

// Field n (1-based, taken modulo 256) of text between occurrences of the
// first character of delimiter: its 1-based start and its length. An empty
// delimiter gives length -1 and leaves start alone; a field past the end
// gives start = length of text + 1 and length 0.
void FieldOf(const std::string& text, const std::string& delimiter, int n, int& start, int& length);

// Removes every occurrence of the first character of ch.
void RemoveChar(std::string& text, const std::string& ch, int& newLength);

// Removes characters 0 to 32 from the start (mode bit 1) and/or the end
// (mode bit 2).
void TrimBlanks(std::string& text, int mode, int& newLength);

// Bytes 0 to 32: the blank and the control characters.
inline bool IsBlankOrControl(char c) {
  return static_cast<unsigned char>(c) <= 32;
}
inline bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// The text between double quotes, as the configuration file and the bank
// checker's messages write a value.
inline std::string Quoted(const std::string& text) {
  return "\"" + text + "\"";
}

// Trims both ends of a text of two characters or more; a text of 0 or 1
// character stays as it is (a single blank stays).
void STRIPBLK(std::string& text);

// Splits text into lines ended by CR LF, LF alone or the end of the text; a
// last line without a line end counts, an empty text has no lines.
std::vector<std::string> SplitLines(const std::string& text);

}  // namespace velmora
