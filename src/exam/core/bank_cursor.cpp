#include "exam/core/bank_cursor.h"

#include <sys/stat.h>

#include <algorithm>
#include <utility>

#include "base/strings.h"

namespace velmora {

namespace {

// The longest search text: "!" and a 16-bit number with its sign.
constexpr std::size_t kLongestSearch = 7;
// From a remembered place a lookup reads about a block or two.
constexpr std::size_t kChunk = 4096;

FileIdentity IdentityOf(const struct stat& st) {
  FileIdentity id;
  id.device = st.st_dev, id.inode = st.st_ino, id.size = static_cast<std::uint64_t>(st.st_size);
  id.modifiedNs = st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec;
  id.changedNs = st.st_ctim.tv_sec * 1000000000LL + st.st_ctim.tv_nsec;
  return id;
}

// Everything remembered goes, the open file with it.
void Forget(BankCursor& cursor) {
  CloseTextFile(cursor.file);
  cursor.bank.clear();
  cursor.identity = FileIdentity{};
  cursor.headers.clear();
  cursor.byStart.clear();
  cursor.scannedTo = 0;
  cursor.scannedLines = 0;
}

// Makes the cursor's file the bank as it is now: the open file when the
// name still leads to it unchanged, else the bank opened afresh with
// nothing remembered. False when the bank cannot be read.
bool Reach(BankCursor& cursor, const std::string& bank) {
  struct stat st;
  if (cursor.file.fd.Valid() && cursor.bank == bank && ::stat(bank.c_str(), &st) == 0 &&
      IdentityOf(st) == cursor.identity)
    return true;
  Forget(cursor);
  BankReader reader;
  if (!OpenBank(reader, bank) || ::fstat(reader.file.fd.Get(), &st) != 0) {
    CloseBank(reader);
    return false;
  }
  cursor.bank = bank;
  cursor.identity = IdentityOf(st);
  cursor.file = std::move(reader.file);
  cursor.file.chunk = kChunk;
  // Only a file opened by its own name can be checked by that name later;
  // another spelling is looked up again every time.
  struct stat byName;
  if (::stat(bank.c_str(), &byName) != 0 || IdentityOf(byName) != cursor.identity)
    cursor.bank.clear();
  return true;
}

// A start of up to seven characters as one number, its length included so
// that "!1" and "!1\0" differ.
std::uint64_t KeyOf(std::string_view start) {
  std::uint64_t key = start.size();
  for (char c : start) key = key << 8 | static_cast<unsigned char>(c);
  return key;
}

void Remember(BankCursor& cursor, std::string_view rawLine, std::uint64_t offset, int lineNumber) {
  const int place = static_cast<int>(cursor.headers.size());
  BankHeader header{std::string(rawLine), offset, lineNumber, {}};
  header.next.fill(-1);
  cursor.headers.push_back(std::move(header));
  // A search text is "!" and a number's digits with its sign, so only the
  // starts made of those can be one.
  const std::string_view start = CleanedStart(rawLine);
  std::size_t searchable = 1;
  while (searchable < std::min(start.size(), kLongestSearch) &&
         (IsDigit(start[searchable]) || start[searchable] == '-'))
    ++searchable;
  for (std::size_t length = 2; length <= searchable; ++length) {
    BankCursor::Chain& chain = cursor.byStart[KeyOf(start.substr(0, length))];
    if (chain.first < 0) {
      chain.first = place;
    } else {
      cursor.headers[static_cast<std::size_t>(chain.last)].next[length] = place;
    }
    chain.last = place;
  }
}

// The first remembered header that is the one search looks for, or -1.
int FirstRemembered(const BankCursor& cursor, const std::string& search) {
  if (search.size() > kLongestSearch || search.size() < 2) {
    for (std::size_t i = 0; i < cursor.headers.size(); ++i)
      if (IsHeaderOf(cursor.headers[i].rawLine, search)) return static_cast<int>(i);
    return -1;
  }
  // A header it accepts begins with it, so only those need asking.
  const auto chain = cursor.byStart.find(KeyOf(search));
  if (chain == cursor.byStart.end()) return -1;
  for (int place = chain->second.first; place >= 0;) {
    const BankHeader& header = cursor.headers[static_cast<std::size_t>(place)];
    if (IsHeaderOf(header.rawLine, search)) return place;
    place = header.next[search.size()];
  }
  return -1;
}

// Reads on from the end of what was looked at, remembering headers, up to
// the header search looks for; collects its block.
bool ScanOn(BankCursor& cursor, BankReader& reader, const std::string& search, QuestionBlock& block,
            std::string& correctAnswer) {
  SeekTextFile(reader.file, cursor.scannedTo);
  reader.lineNumber = cursor.scannedLines;
  std::string line;
  for (;;) {
    const std::uint64_t offset = TextFileOffset(reader.file);
    if (!ReadRawBankLine(reader, line)) return false;
    if (CleanedStart(line).starts_with('!')) Remember(cursor, line, offset, reader.lineNumber);
    cursor.scannedTo = TextFileOffset(reader.file);
    cursor.scannedLines = reader.lineNumber;
    if (IsHeaderOf(line, search)) return CollectQuestion(reader, line, block, correctAnswer);
  }
}

}  // namespace

bool FindQuestionFrom(BankCursor& cursor, const std::string& bank, int number, QuestionBlock& block,
                      std::string& correctAnswer) {
  block = QuestionBlock{};
  if (!Reach(cursor, bank)) return false;
  // The lookup reads through the cursor's open file, lent for the while.
  BankReader reader;
  std::swap(reader.file, cursor.file);
  const std::string search = HeaderSearchText(number);
  const int place = FirstRemembered(cursor, search);
  bool found = false;
  if (place < 0) {
    found = ScanOn(cursor, reader, search, block, correctAnswer);
  } else {
    const BankHeader& header = cursor.headers[static_cast<std::size_t>(place)];
    std::string line;
    SeekTextFile(reader.file, header.offset);
    reader.lineNumber = header.lineNumber - 1;
    if (!ReadRawBankLine(reader, line) || line != header.rawLine) {
      // Not where it was: the file changed unnoticed; start afresh.
      std::swap(reader.file, cursor.file);
      Forget(cursor);
      return FindQuestion(bank, number, block, correctAnswer);
    }
    found = CollectQuestion(reader, line, block, correctAnswer);
  }
  std::swap(reader.file, cursor.file);
  return found;
}

}  // namespace velmora
