#include "exam/core/pool_bank.h"

#include <algorithm>

#include "exam/core/question_bank.h"

namespace velmora {

namespace {

// The practice test removes every "!" of a block from what it shows, and a
// line that began with one would start a block: the bank leaves them out.
std::string WithoutExclamationMarks(std::string text) {
  std::erase(text, '!');
  return text;
}

std::vector<std::string> WordsOf(std::string_view text, std::size_t width) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    std::size_t end = i;
    while (end < text.size() && text[end] != ' ') ++end;
    for (std::size_t piece = i; piece < end; piece += width)
      words.emplace_back(text.substr(piece, std::min(width, end - piece)));
    i = end;
  }
  return words;
}

// Whether a line may begin with words[k] without being taken for something
// else than the text it continues.
bool SafeStart(const std::vector<std::string>& words, std::size_t k) {
  const std::string start = words[k] + (k + 1 < words.size() ? " " : "");
  const char letter = ChoiceLetterOf(start);
  return KindOf(start) == LineKind::kText && !(letter >= 'A' && letter <= 'G');
}

void AddLines(std::string& text, const std::vector<std::string>& lines, std::string_view first) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i == 0) text += first;
    text += lines[i];
    text += "\r\n";
  }
}

}  // namespace

std::vector<std::string> WrapForBank(std::string_view text, std::size_t width) {
  const std::vector<std::string> words = WordsOf(text, width);
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < words.size();) {
    std::size_t length = words[i].size(), j = i + 1;
    while (j < words.size() && length + 1 + words[j].size() <= width)
      length += 1 + words[j++].size();
    if (j < words.size()) {
      std::size_t k = j;
      while (k > i + 1 && !SafeStart(words, k)) --k;
      if (SafeStart(words, k)) j = k;
    }
    std::string line = words[i];
    for (std::size_t w = i + 1; w < j; ++w) line += " " + words[w];
    lines.push_back(std::move(line));
    i = j;
  }
  return lines;
}

bool PoolBankText(const PoolElement& element, std::string& text, PoolError& error) {
  text = "Velmora question pool: " + std::string(ElementName(element.letter)) + " (exam element " +
         std::to_string(ElementNumber(element.letter)) + ")\r\n" +
         "Written by velmora-pool import; a question's caption is its pool id.\r\n";
  for (const Question& q : element.questions) {
    const std::string number = std::to_string(q.number);
    const std::string question = WithoutExclamationMarks(QuestionText(q));
    // "12. 7 watts" would read as question 12.7, so such a text gets "12)".
    std::vector<std::string> lines = WrapForBank(number + ". " + question, kShownWidth);
    if (QuestionNumberOf("!" + lines.front()) != q.number)
      lines = WrapForBank(number + ") " + question, kShownWidth);
    std::size_t shown = lines.size();
    AddLines(text, lines, "!");
    for (const Choice& choice : q.choices) {
      lines = WrapForBank(
          std::string(1, choice.letter) + ". " + WithoutExclamationMarks(choice.text), kShownWidth);
      shown += lines.size();
      AddLines(text, lines, "");
    }
    if (shown > static_cast<std::size_t>(kShownRows)) {
      error = {q.firstLine, q.id + " takes " + std::to_string(shown) + " lines of " +
                                std::to_string(kShownWidth) +
                                " characters; the question window shows " +
                                std::to_string(kShownRows)};
      return false;
    }
    text += "#Answer:" + std::string(1, q.key);
    if (!q.rule.empty()) text += ":" + WithoutExclamationMarks(q.rule);
    text += "\r\n@" + q.id + "\r\n";
  }
  return true;
}

}  // namespace velmora
