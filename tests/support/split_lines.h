// Text cut into lines the way the loaders cut a file, for tests and
// benchmarks that start from a whole text in memory.
#pragma once

#include <string>
#include <vector>

namespace velmora {

// Splits text into lines ended by CR LF, LF alone or the end of the text; a
// last line without a line end counts, an empty text has no lines.
std::vector<std::string> SplitLines(const std::string& text);

}  // namespace velmora
