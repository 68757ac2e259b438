// Question after question from one bank without reading it again from its
// first line each time. The header lines met so far are remembered with
// where they start, for as long as the bank is the same file unchanged
// (device, inode, size, modification and change times); a bank that changed
// is read again from its first line. What is found is always what a search
// from the first line (FindQuestion) gives. The bank stays open between
// lookups while its name leads to the same unchanged file.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "exam/core/question_bank.h"
#include "platform/files.h"

namespace velmora {

// What tells one state of a file from another.
struct FileIdentity {
  std::uint64_t device = 0, inode = 0, size = 0;
  std::int64_t modifiedNs = 0, changedNs = 0;
  bool operator==(const FileIdentity&) const = default;
};

// A line that begins with "!" once cleaned, as the file holds it.
struct BankHeader {
  std::string rawLine;
  std::uint64_t offset = 0;  // where the line starts
  int lineNumber = 0;
  std::array<int, 8> next{};  // by length of the start: the next header with it, or -1
};

struct BankCursor {
  std::string bank;
  FileIdentity identity;
  // Every header line before scannedTo, in file order. For each start of a
  // cleaned header (two to seven characters, packed into a number), the
  // first and last header that begins with it; each header links to the
  // next one with the same start of every length.
  std::vector<BankHeader> headers;
  struct Chain {
    int first = -1, last = -1;
  };
  std::unordered_map<std::uint64_t, Chain> byStart;
  std::uint64_t scannedTo = 0;  // the offset of the first line not yet looked at
  int scannedLines = 0;         // the lines before it
  // The bank, open while its name is the file's own (no other spelling of
  // it was looked up).
  TextFileReader file;

  BankCursor() = default;
  BankCursor(const BankCursor&) = delete;
  BankCursor& operator=(const BankCursor&) = delete;
  ~BankCursor() { CloseTextFile(file); }
};

// FindQuestion through the cursor: the same result, at the cost of the lines
// from the last header looked at (or from the header itself, when it was
// met before) instead of the whole bank up to the question.
bool FindQuestionFrom(BankCursor& cursor, const std::string& bank, int number, QuestionBlock& block,
                      std::string& correctAnswer);

}  // namespace velmora
