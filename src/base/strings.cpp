#include "base/strings.h"

namespace velmora {

void UpperCaseInPlace(std::string& text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
}

void FieldOf(const std::string& text, const std::string& delimiter, int n, int& start,
             int& length) {
  if (delimiter.empty()) {
    length = -1;
    return;
  }
  if (text.empty()) {
    start = 1;
    length = 0;
    return;
  }
  n %= 256;
  if (n < 0) n += 256;
  const char d = delimiter[0];
  const int size = static_cast<int>(text.size());
  int field = 1;
  int fieldStart = 0;  // 0-based
  for (int i = 0; i <= size; ++i) {
    const bool ends = i == size || text[i] == d;
    if (!ends) continue;
    if (field == n) {
      start = fieldStart + 1;
      length = i - fieldStart;
      return;
    }
    if (i == size) break;
    ++field;
    fieldStart = i + 1;
    // A text ending with the delimiter has no field after it.
    if (fieldStart == size) break;
  }
  start = size + 1;
  length = 0;
}

void RemoveChar(std::string& text, const std::string& ch, int& newLength) {
  newLength = static_cast<int>(text.size());
  if (ch.empty() || text.empty()) {
    if (text.empty()) newLength = 0;
    return;
  }
  const char c = ch[0];
  std::size_t kept = 0;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (text[i] != c) text[kept++] = text[i];
  newLength = static_cast<int>(kept);
}

void TrimBlanks(std::string& text, int mode, int& newLength) {
  int length = static_cast<int>(text.size());
  if (length == 0) {
    newLength = 0;
    return;
  }
  if (mode & 2) {
    while (length > 0 && IsBlankOrControl(text[length - 1])) --length;
    if (length == 0) {
      newLength = 0;
      return;
    }
  }
  if (mode & 1) {
    int first = 0;
    while (first < length && IsBlankOrControl(text[first])) ++first;
    if (first == length) {
      newLength = 0;
      return;
    }
    for (int i = first; i < length; ++i) text[i - first] = text[i];
    length -= first;
  }
  newLength = length;
}

void STRIPBLK(std::string& text) {
  if (text.size() < 2) return;
  int newLength = 0;
  TrimBlanks(text, 3, newLength);
  text.resize(newLength);
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t lf = text.find('\n', start);
    std::size_t end = lf == std::string::npos ? text.size() : lf;
    std::size_t stop = end;
    if (stop > start && text[stop - 1] == '\r') --stop;
    lines.push_back(text.substr(start, stop - start));
    start = end + 1;
  }
  return lines;
}

}  // namespace velmora
