#include "exam/core/pool_import.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "exam/core/bank_check.h"
#include "exam/core/pool_bank.h"
#include "exam/core/pool_index.h"
#include "exam/core/pool_parse.h"
#include "exam/core/question.h"

namespace velmora {

namespace {

struct Output {
  std::string name;
  std::string text;
  std::string temporary;  // its path while it is written
};

std::string PathIn(const std::string& dir, const std::string& name) {
  return dir.empty() || dir.back() == '/' ? dir + name : dir + "/" + name;
}

bool WriteAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Writes the output under a new hidden name beside where it belongs; the
// reason in error when it cannot.
bool WriteTemporary(const std::string& dir, Output& out, std::string& error) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string path = PathIn(
        dir, "." + out.name + "." + std::to_string(::getpid()) + "-" + std::to_string(attempt));
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) break;
    out.temporary = path;
    const bool written = WriteAll(fd, out.text) && ::fsync(fd) == 0;
    const int writeErrno = errno;
    if (::close(fd) != 0 || !written) {
      error = std::strerror(written ? errno : writeErrno);
      return false;
    }
    return true;
  }
  error = std::strerror(errno);
  return false;
}

void RemoveTemporaries(const std::vector<Output>& outputs) {
  for (const Output& out : outputs)
    if (!out.temporary.empty()) ::unlink(out.temporary.c_str());
}

void SyncDirectory(const std::string& dir) {
  const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

PoolImport ImportPool(const std::string& poolFile, const std::string& dir) {
  PoolImport result;
  result.where = poolFile;
  std::vector<PoolLine> lines;
  std::vector<PoolElement> elements;
  if (!ReadPoolLines(poolFile, lines, result.error) || !ParsePool(lines, elements, result.error))
    return result;

  std::vector<Output> outputs;
  for (const PoolElement& element : elements) {
    Output bank{PoolBankName(element.letter), "", ""};
    if (!PoolBankText(element, bank.text, result.error)) return result;
    outputs.push_back(std::move(bank));
    outputs.push_back({PoolIndexName(element.letter), PoolIndexText(element), ""});
    result.elements.push_back({element.letter, static_cast<int>(element.questions.size()),
                               GroupCount(element), static_cast<int>(element.withdrawn.size())});
  }

  struct stat st;
  const std::string directory = dir.empty() ? "." : dir;
  if (::stat(directory.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    result.where = directory;
    result.error = {0, "no such directory"};
    return result;
  }
  for (Output& out : outputs) {
    std::string reason;
    if (!WriteTemporary(directory, out, reason)) {
      RemoveTemporaries(outputs);
      result.where = PathIn(directory, out.name);
      result.error = {0, "cannot be written: " + reason};
      return result;
    }
  }
  // Every bank must open in the practice test as it was meant: a bank the
  // checker finds fault with is not put in place.
  for (const Output& out : outputs) {
    if (!out.name.ends_with(".QST")) continue;
    const BankCheck check = CheckBank(out.temporary, 1);
    if (check.problemCount == 0) continue;
    RemoveTemporaries(outputs);
    result.where = PathIn(directory, out.name);
    result.error = {
        0, "the bank made from the pool fails its check" +
               (check.problems.empty() ? std::string()
                                       : " at line " + std::to_string(check.problems[0].line) +
                                             ": " + check.problems[0].message)};
    return result;
  }
  for (Output& out : outputs) {
    const std::string path = PathIn(directory, out.name);
    if (::rename(out.temporary.c_str(), path.c_str()) != 0) {
      const std::string reason = std::strerror(errno);
      RemoveTemporaries(outputs);
      result.where = path;
      result.error = {0, "cannot be replaced: " + reason};
      return result;
    }
    out.temporary.clear();
    result.written.push_back(out.name);
  }
  SyncDirectory(directory);
  result.done = true;
  return result;
}

std::vector<std::string> ImportSummaryLines(const PoolImport& imported) {
  if (!imported.done) {
    const std::string line =
        imported.error.line > 0 ? ":" + std::to_string(imported.error.line) : std::string();
    return {imported.where + line + ": " + imported.error.message};
  }
  auto count = [](int n, const char* noun) {
    return std::to_string(n) + " " + noun + (n == 1 ? "" : "s");
  };
  std::vector<std::string> lines;
  for (const ImportedElement& e : imported.elements)
    lines.push_back(std::string(ElementName(e.letter)) + ": " + count(e.questions, "question") +
                    " in " + count(e.groups, "group"));
  return lines;
}

}  // namespace velmora
