#include "exam/core/question.h"

#include <algorithm>

namespace velmora {

namespace {

bool IsUpper(char c) {
  return c >= 'A' && c <= 'Z';
}
bool IsLetter(char c) {
  return IsUpper(c) || (c >= 'a' && c <= 'z');
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
char Lower(char c) {
  return IsUpper(c) ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

std::optional<PoolId> ParsePoolId(std::string_view text) {
  if (text.size() < 4 || !IsUpper(text[0]) || !IsDigit(text[1]) || !IsUpper(text[2]))
    return std::nullopt;
  std::size_t i = 3;
  if (text[i] == '-') ++i;
  const std::size_t serialStart = i;
  while (i < text.size() && IsUpper(text[i])) ++i;
  const std::size_t digits = i;
  while (i < text.size() && IsDigit(text[i])) ++i;
  if (i == digits || i != text.size()) return std::nullopt;
  return PoolId{text[0], text[1] - '0', text[2], std::string(text.substr(serialStart))};
}

std::string SubelementOf(const PoolId& id) {
  return std::string{id.element, static_cast<char>('0' + id.subelement)};
}

std::string GroupOf(const PoolId& id) {
  return SubelementOf(id) + id.group;
}

int ElementNumber(char letter) {
  switch (letter) {
    case 'T':
      return 2;
    case 'G':
      return 3;
    case 'E':
      return 4;
    default:
      return 0;
  }
}

const char* ElementName(char letter) {
  switch (letter) {
    case 'T':
      return "Technician";
    case 'G':
      return "General";
    case 'E':
      return "Extra";
    default:
      return nullptr;
  }
}

void TakePartsFromId(Question& question) {
  const std::optional<PoolId> id = ParsePoolId(question.id);
  question.element = id ? id->element : 0;
  question.subelement = id ? id->subelement : -1;
  question.group = id ? id->group : 0;
}

std::string QuestionText(const Question& question) {
  std::string joined;
  for (const std::string& line : question.text) {
    if (line.empty()) continue;
    if (!joined.empty()) joined += ' ';
    joined += line;
  }
  return joined;
}

char ChoiceLetterOf(std::string_view line) {
  if (line.size() >= 3 && line[0] == '(' && IsUpper(line[1]) && line[2] == ')') return line[1];
  if (line.size() >= 2 && IsUpper(line[0]) && !IsLetter(line[1]) && line[1] != '\'') return line[0];
  return 0;
}

std::string_view ChoiceTextOf(std::string_view line) {
  std::size_t i = line.starts_with('(') ? 3 : 1;
  // The mark is what follows the letter up to the text: ".", ")", ":",
  // "-" and blanks in any mix.
  while (i < line.size() &&
         (line[i] == '.' || line[i] == ')' || line[i] == ':' || line[i] == '-' || line[i] == ' '))
    ++i;
  return line.substr(std::min(i, line.size()));
}

namespace {

constexpr std::string_view kFigureWord = "figure";

// The word "figure" in any case starts at `at`, not inside another word.
// The caller keeps at least one character after the word inside the text.
bool FigureWordAt(std::string_view text, std::size_t at) {
  if (at > 0 && IsLetter(text[at - 1])) return false;
  for (std::size_t i = 0; i < kFigureWord.size(); ++i)
    if (Lower(text[at + i]) != kFigureWord[i]) return false;
  return true;
}

std::size_t SkipDigits(std::string_view text, std::size_t j) {
  while (j < text.size() && IsDigit(text[j])) ++j;
  return j;
}

// The figure name after the word, as in " T1-2": blanks, a capital, digits,
// a dash and at least one digit. Empty when none follows.
std::string_view FigureIdAfter(std::string_view text, std::size_t j) {
  if (j >= text.size() || text[j] != ' ') return {};
  while (j < text.size() && text[j] == ' ') ++j;
  const std::size_t idStart = j;
  if (j >= text.size() || !IsUpper(text[j])) return {};
  j = SkipDigits(text, j + 1);
  if (j >= text.size() || text[j] != '-') return {};
  const std::size_t dash = ++j;
  j = SkipDigits(text, j);
  if (j == dash) return {};
  return text.substr(idStart, j - idStart);
}

}  // namespace

std::string FindFigureReference(std::string_view text) {
  for (std::size_t at = 0; at + kFigureWord.size() < text.size(); ++at) {
    if (!FigureWordAt(text, at)) continue;
    const std::string_view id = FigureIdAfter(text, at + kFigureWord.size());
    if (!id.empty()) return std::string(id);
  }
  return "";
}

}  // namespace velmora
