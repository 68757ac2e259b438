#include "exam/core/bank_reader.h"

namespace velmora {

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && static_cast<unsigned char>(text.front()) <= 32) text.remove_prefix(1);
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= 32) text.remove_suffix(1);
  return text;
}

// The header's text after its number and the mark behind it ("12. ",
// "12) ", "12: ").
std::string_view HeaderText(std::string_view header) {
  std::size_t i = 0;
  if (i < header.size() && (header[i] == '-' || header[i] == '+')) ++i;
  while (i < header.size() && IsDigit(header[i])) ++i;
  if (i < header.size() && (header[i] == '.' || header[i] == ')' || header[i] == ':')) ++i;
  return Trimmed(header.substr(i));
}

// The block being read: what a Question is made of, gathered line by line.
struct OpenBlock {
  bool open = false;
  Question question;
  std::string answerLine;  // the last one, collected
  int lines = 0;
};

void StartBlock(OpenBlock& block, const BankLine& line) {
  block = OpenBlock{};
  block.open = true;
  block.question.number = static_cast<int>(QuestionNumberOf(line.cleaned));
  block.question.firstLine = line.number;
  const std::string_view text = HeaderText(line.collected);
  if (!text.empty()) block.question.text.emplace_back(text);
}

void AddShownLine(Question& question, const std::string& line) {
  const char expected = static_cast<char>('A' + question.choices.size());
  if (expected <= 'G' && ChoiceLetterOf(line) == expected) {
    question.choices.push_back({expected, std::string(Trimmed(ChoiceTextOf(line)))});
  } else if (question.choices.empty()) {
    question.text.push_back(line);
  } else if (!line.empty()) {
    std::string& text = question.choices.back().text;
    if (!text.empty()) text += ' ';
    text += line;
  }
}

void FinishBlock(OpenBlock& block, const BankLine& endLine, const BankReadHandlers& handlers) {
  Question& q = block.question;
  q.lastLine = endLine.number;
  q.id = CaptionOf(endLine.collected);
  TakePartsFromId(q);
  const std::string answer = AnswerOf(block.answerLine);
  if (answer.size() == 1 && answer[0] >= 'A' && answer[0] <= 'G') q.key = answer[0];
  // The rule is the note after the answer: the line's text past its second
  // ":".
  const std::size_t first = block.answerLine.find(':');
  const std::size_t second =
      first == std::string::npos ? std::string::npos : block.answerLine.find(':', first + 1);
  if (second != std::string::npos)
    q.rule = Trimmed(std::string_view(block.answerLine).substr(second + 1));
  q.figure = FindFigureReference(QuestionText(q));
  block.open = false;
  if (handlers.question) handlers.question(q);
}

}  // namespace

bool ReadBank(const std::string& bank, const BankReadHandlers& handlers) {
  BankReader reader;
  if (!OpenBank(reader, bank)) return false;
  BankLine line;
  OpenBlock block;
  while (ReadBankLine(reader, line.cleaned)) {
    line.number = reader.lineNumber;
    line.collected = CollectedLineOf(line.cleaned);
    line.kind = KindOf(line.cleaned);
    line.blockKind = KindOf(line.collected);
    if (handlers.line) handlers.line(line);
    if (!handlers.question) continue;
    if (line.kind == LineKind::kHeader && line.blockKind == LineKind::kText) {
      StartBlock(block, line);
    } else if (!block.open) {
      continue;
    } else if (line.blockKind == LineKind::kAnswer) {
      block.answerLine = line.collected;
    } else if (line.blockKind == LineKind::kEnd) {
      FinishBlock(block, line, handlers);
      continue;
    } else if (block.lines < kQuestionLinesRoom) {
      // Past the room the test keeps, lines are never shown.
      AddShownLine(block.question, line.collected);
    }
    ++block.lines;
  }
  CloseBank(reader);
  return true;
}

std::optional<std::vector<Question>> ReadBankQuestions(const std::string& bank) {
  std::vector<Question> questions;
  if (!ReadBank(bank, {{}, [&](Question& q) { questions.push_back(std::move(q)); }}))
    return std::nullopt;
  return questions;
}

}  // namespace velmora
