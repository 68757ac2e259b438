#include "exam/core/pool_source.h"

#include <sys/stat.h>

#include "exam/core/pool_characters.h"
#include "exam/core/word_document.h"
#include "platform/files.h"

namespace velmora {

namespace {

// A pool's text is well under a megabyte; a file many times larger is some
// other file given by mistake.
constexpr long long kLargestPoolFile = 64ll << 20;

void TakeTextLines(std::u32string_view text, std::vector<PoolLine>& lines) {
  int number = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = start;
    while (end < text.size() && text[end] != U'\n' && text[end] != U'\r') ++end;
    lines.push_back({++number, ToBankCharacters(text.substr(start, end - start)), ""});
    if (end + 1 < text.size() && text[end] == U'\r' && text[end + 1] == U'\n') ++end;
    start = end + 1;
  }
}

}  // namespace

bool ReadPoolLines(const std::string& path, std::vector<PoolLine>& lines, PoolError& error) {
  lines.clear();
  error = {};
  struct stat st;
  const std::string resolved = ResolvePath(path);
  if (::stat(resolved.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > kLargestPoolFile) {
    error.message = "too large for a question pool";
    return false;
  }
  const std::optional<std::string> bytes = ReadWholeFile(path);
  if (!bytes) {
    error.message = "cannot be read";
    return false;
  }
  if (bytes->starts_with("%PDF")) {
    error.message = "a PDF cannot be read: import the pool's Word document or its text";
    return false;
  }
  if (!LooksLikeZipArchive(*bytes)) {
    TakeTextLines(DecodePoolText(*bytes), lines);
    return true;
  }
  std::vector<DocumentLine> document;
  if (!ReadWordDocument(resolved, document, error.message)) return false;
  int number = 0;
  for (const DocumentLine& line : document)
    lines.push_back({++number, ToBankCharacters(line.text), ToBankCharacters(line.struck)});
  return true;
}

}  // namespace velmora
