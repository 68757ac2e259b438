#include "ui/missing_file.h"

#include "ui/row_message.h"

namespace velmora {

namespace {

// The widest text a centered row can take: a longer one would start left of
// column 1.
constexpr std::size_t kWidestCentred = 78;

}  // namespace

std::string MissingFileMessage(const std::string& path) {
  const std::string before = "Couldn't find ";
  const std::string after = ". Please check parameters.";
  std::string message = before + path + after;
  if (message.size() <= kWidestCentred) return message;
  const std::string ellipsis = "...";
  const std::size_t keep = kWidestCentred - before.size() - after.size() - ellipsis.size();
  return before + ellipsis + path.substr(path.size() - keep) + after;
}

void ReportMissingFile(Console& console, const std::string& path) {
  ShowRowMessage(console, MissingFileMessage(path));
}

}  // namespace velmora
