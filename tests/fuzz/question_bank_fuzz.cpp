// Any file read as a question bank: the starting number is found or not,
// and every block the reader hands the test holds together: it starts at
// its header, ends at its end line and keeps every line in between or
// counts it as dropped; and the header search agrees with cleaning the
// line first.
#include <string>

#include "base/strings.h"
#include "exam/core/question_bank.h"
#include "fuzz/fuzz_support.h"

namespace {

using velmora::QuestionBlock;

void CheckBlock(const QuestionBlock& b) {
  const std::string where =
      "block of lines " + std::to_string(b.headerLine) + " to " + std::to_string(b.endLine);
  FUZZ_CHECK(b.headerLine >= 1 && b.endLine >= b.headerLine, where);
  FUZZ_CHECK(static_cast<int>(b.questionLines.size()) <= velmora::kQuestionLinesRoom, where);
  FUZZ_CHECK(
      static_cast<int>(b.questionLines.size()) + b.droppedLines == b.endLine - b.headerLine + 1,
      where + ": lines kept and dropped do not add up");
  if (b.droppedLines == 0)
    FUZZ_CHECK(velmora::KindOf(b.questionLines.back()) == velmora::LineKind::kEnd,
               where + ": the last line kept is not the end line");
  if (b.answerLines == 0) {
    FUZZ_CHECK(b.answerLine == 0, where);
  } else {
    FUZZ_CHECK(b.answerLine >= b.headerLine && b.answerLine <= b.endLine, where);
    FUZZ_CHECK(b.answerLines <= b.endLine - b.headerLine + 1, where);
  }
  for (const velmora::ShownLine& shown : velmora::ShownLinesOf(b))
    FUZZ_CHECK(shown.index >= 0 && shown.index < static_cast<int>(b.questionLines.size()), where);
}

// The header search looks at each line as read, without cleaning it: it
// must agree with cleaning the line first.
void CheckHeaderSearch(const std::string& bank, int number) {
  const std::string search = velmora::HeaderSearchText(number);
  velmora::BankReader reader;
  FUZZ_CHECK(velmora::OpenBank(reader, bank), "cannot open the bank");
  std::string raw;
  while (velmora::ReadRawBankLine(reader, raw)) {
    std::string cleaned = raw;
    velmora::STRIPBLK(cleaned);
    FUZZ_CHECK(velmora::CleanedLineBeginsWith(raw, search) == cleaned.starts_with(search),
               "line " + std::to_string(reader.lineNumber) + " and " + search);
  }
  velmora::CloseBank(reader);
}

void Ask(const std::string& bank, int number) {
  QuestionBlock block;
  std::string answer = "unchanged";
  if (velmora::FindQuestion(bank, number, block, answer)) CheckBlock(block);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  velmora::fuzz::ByteReader in{data, size};
  // The first two bytes name a question to look for besides the first one.
  const int high = in.Byte();
  const auto asked = static_cast<std::int16_t>(high << 8 | in.Byte());
  const std::string bank = velmora::fuzz::WriteFile("BANK.TXT", in.Rest());

  double start = 0;
  int headerLine = 0;
  if (velmora::FindStartingNumber(bank, start, headerLine)) {
    FUZZ_CHECK(headerLine >= 1, "the first header has no line");
    if (velmora::FitsQuestionNumber(start)) Ask(bank, static_cast<int>(start));
  }
  Ask(bank, asked);
  CheckHeaderSearch(bank, asked);
  return 0;
}
