#include "exam/core/question_bank.h"

#include <charconv>
#include <cstdlib>

#include "base/number_text.h"
#include "base/strings.h"

namespace velmora {

namespace {

// The line with every "!" removed, as a block's lines are kept.
void RemoveExclamationMarks(std::string& line) {
  int kept = 0;
  RemoveChar(line, "!", kept);
  line.resize(kept);
}

// Adds one cleaned line to the block; true when it was the end line.
bool CollectLine(QuestionBlock& block, std::string cleanedLine, int lineNumber,
                 std::string& correctAnswer) {
  std::string line = CollectedLineOf(std::move(cleanedLine));
  const LineKind kind = KindOf(line);
  if (kind == LineKind::kAnswer) {
    correctAnswer = AnswerOf(line);
    block.answerLine = lineNumber;
    ++block.answerLines;
  } else if (kind == LineKind::kEnd) {
    block.questionCaption = CaptionOf(line);
    block.endLine = lineNumber;
  }
  if (static_cast<int>(block.questionLines.size()) < kQuestionLinesRoom) {
    block.questionLines.push_back(std::move(line));
  } else {
    ++block.droppedLines;
  }
  return kind == LineKind::kEnd;
}

}  // namespace

LineKind KindOf(std::string_view cleanedLine) {
  if (cleanedLine.empty()) return LineKind::kText;
  switch (cleanedLine.front()) {
    case '!':
      return LineKind::kHeader;
    case '#':
      return LineKind::kAnswer;
    case '@':
      return LineKind::kEnd;
    default:
      return LineKind::kText;
  }
}

std::string CollectedLineOf(std::string cleanedLine) {
  RemoveExclamationMarks(cleanedLine);
  return cleanedLine;
}

std::string AnswerOf(const std::string& collectedAnswerLine) {
  // The text between the first and second ":" (or from the first ":" to the
  // end); empty when the line has no ":".
  int start = 0, length = 0;
  FieldOf(collectedAnswerLine, ":", 2, start, length);
  if (length <= 0) return "";
  return collectedAnswerLine.substr(start - 1, length);
}

std::string CaptionOf(const std::string& collectedEndLine) {
  std::string caption = collectedEndLine;
  int kept = 0;
  RemoveChar(caption, "@", kept);
  caption.resize(kept);
  return caption;
}

std::vector<ShownLine> ShownLinesOf(const QuestionBlock& block) {
  std::vector<ShownLine> shown;
  for (std::size_t i = 0; i < block.questionLines.size(); ++i) {
    const LineKind kind = KindOf(block.questionLines[i]);
    if (kind == LineKind::kAnswer || kind == LineKind::kEnd) continue;
    shown.push_back({static_cast<int>(i), &block.questionLines[i]});
  }
  return shown;
}

bool OpenBank(BankReader& reader, const std::string& bank) {
  reader.lineNumber = 0;
  return OpenTextFile(reader.file, bank);
}

bool ReadRawBankLine(BankReader& reader, std::string& line) {
  if (!ReadTextLine(reader.file, line)) return false;
  ++reader.lineNumber;
  return true;
}

bool ReadBankLine(BankReader& reader, std::string& line) {
  if (!ReadRawBankLine(reader, line)) return false;
  STRIPBLK(line);
  return true;
}

void CloseBank(BankReader& reader) {
  CloseTextFile(reader.file);
}

std::string_view CleanedStart(std::string_view rawLine) {
  // A line of one character is never cleaned; a longer one loses its
  // leading blanks.
  std::size_t first = 0;
  if (rawLine.size() >= 2)
    while (first < rawLine.size() && IsBlankOrControl(rawLine[first])) ++first;
  return rawLine.substr(first);
}

bool CleanedLineBeginsWith(std::string_view rawLine, std::string_view prefix) {
  // Trailing blanks cannot reach into a prefix that holds none, so they
  // need not be looked at.
  return CleanedStart(rawLine).starts_with(prefix);
}

double ReadDecimalNumber(std::string_view text) {
  // Gather the characters that form the number, blanks left out, then let
  // the library convert the plain text that remains.
  std::string number;
  std::size_t i = 0;
  auto skipBlanks = [&] {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n')) ++i;
  };
  auto takeDigits = [&] {
    int taken = 0;
    for (skipBlanks(); i < text.size() && IsDigit(text[i]); skipBlanks(), ++taken)
      number.push_back(text[i++]);
    return taken;
  };
  skipBlanks();
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) number.push_back(text[i++]);
  int mantissaDigits = takeDigits();
  if (i < text.size() && text[i] == '.') {
    number.push_back(text[i++]);
    mantissaDigits += takeDigits();
  }
  if (mantissaDigits == 0) return 0;
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
    std::string exponent = "e";
    std::size_t mark = ++i;
    skipBlanks();
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) exponent.push_back(text[i++]);
    const std::size_t before = number.size();
    if (takeDigits() > 0) {
      number.insert(before, exponent);
    } else {
      i = mark;
    }
  }
  return std::strtod(number.c_str(), nullptr);
}

double QuestionNumberOf(const std::string& cleanedHeaderLine) {
  int start = 0, length = 0;
  FieldOf(cleanedHeaderLine, ":", 1, start, length);
  std::string field = length > 0 ? cleanedHeaderLine.substr(start - 1, length) : "";
  RemoveExclamationMarks(field);
  return RoundHalfEven(ReadDecimalNumber(field));
}

bool FitsQuestionNumber(double number) {
  return number >= -32768 && number <= 32767;
}

std::string HeaderSearchText(int number) {
  return "!" + std::to_string(number);
}

bool IsHeaderOf(const std::string& cleanedLine, int number) {
  return cleanedLine.starts_with(HeaderSearchText(number)) &&
         QuestionNumberOf(cleanedLine) == static_cast<double>(number);
}

bool FindStartingNumber(const std::string& bank, double& number, int& headerLine) {
  BankReader reader;
  if (!OpenBank(reader, bank)) return false;
  std::string line;
  bool found = false;
  while (!found && ReadBankLine(reader, line)) found = KindOf(line) == LineKind::kHeader;
  CloseBank(reader);
  if (!found) return false;
  number = QuestionNumberOf(line);
  headerLine = reader.lineNumber;
  return true;
}

bool IsHeaderOf(std::string_view rawLine, std::string_view search) {
  // The prefix test alone would take "!30" for question 3: the cleaned line
  // must also read as the number searched for.
  if (!CleanedLineBeginsWith(rawLine, search)) return false;
  int number = 0;
  const char* digits = search.data() + 1;
  const char* end = search.data() + search.size();
  if (std::from_chars(digits, end, number).ptr != end) return false;
  std::string cleaned(rawLine);
  STRIPBLK(cleaned);
  return IsHeaderOf(cleaned, number);
}

bool CollectQuestion(BankReader& reader, std::string& line, QuestionBlock& block,
                     std::string& correctAnswer) {
  block.questionLines.reserve(kQuestionLinesRoom);
  block.headerLine = reader.lineNumber;
  do {
    STRIPBLK(line);
    if (CollectLine(block, line, reader.lineNumber, correctAnswer)) return true;
  } while (ReadRawBankLine(reader, line));
  return false;
}

bool FindQuestion(const std::string& bank, int number, QuestionBlock& block,
                  std::string& correctAnswer) {
  block = QuestionBlock{};
  const std::string search = HeaderSearchText(number);
  BankReader reader;
  if (!OpenBank(reader, bank)) return false;
  // Until the header turns up only the search text is tested, on the line
  // as read, so that most lines are never copied; from the header on, every
  // line is cleaned and collected.
  std::string line;
  while (ReadRawBankLine(reader, line)) {
    if (!IsHeaderOf(line, search)) continue;
    const bool complete = CollectQuestion(reader, line, block, correctAnswer);
    CloseBank(reader);
    return complete;
  }
  CloseBank(reader);
  return false;
}

}  // namespace velmora
