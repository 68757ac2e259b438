// Any file given to the bank checker: it finishes, and lists its problems in
// line order, each at a line of the file (0 for the bank as a whole) and
// each once.
#include <set>
#include <string>
#include <utility>

#include "exam/core/bank_check.h"
#include "exam/core/question_bank.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bank = velmora::fuzz::WriteFile("BANK.TXT", velmora::fuzz::AsText(data, size));
  const velmora::BankCheck check = velmora::CheckBank(bank);
  FUZZ_CHECK(check.readable, "a plain file is unreadable");

  velmora::BankReader reader;
  FUZZ_CHECK(velmora::OpenBank(reader, bank), "cannot open the bank");
  std::string line;
  while (velmora::ReadRawBankLine(reader, line)) {
  }
  velmora::CloseBank(reader);
  const int lines = reader.lineNumber;

  FUZZ_CHECK(check.questions >= 0, "a negative count of questions");
  const velmora::BankProblem* previous = nullptr;
  std::set<std::pair<int, std::string>> listed;
  for (const velmora::BankProblem& p : check.problems) {
    const std::string what = "line " + std::to_string(p.line) + ": " + p.message;
    FUZZ_CHECK(p.line >= 0 && p.line <= lines,
               what + " (the file has " + std::to_string(lines) + " lines)");
    FUZZ_CHECK(!p.message.empty(), what);
    if (previous) FUZZ_CHECK(previous->line <= p.line, what + ": out of line order");
    FUZZ_CHECK(listed.emplace(p.line, p.message).second, what + ": listed twice");
    previous = &p;
  }
  return 0;
}
