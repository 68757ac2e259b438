// What the user is told when a file the program needs cannot be read: a
// document as well as a question bank.
#pragma once

#include <string>

#include "ui/console.h"

namespace velmora {

// The message on row 25 for a file that could not be read. A long path
// loses its leading part, so that the message fits a centered row and the
// file name stays visible.
std::string MissingFileMessage(const std::string& path);

// The message as ShowRowMessage gives it: the low tone, row 25, two
// seconds.
void ReportMissingFile(Console& console, const std::string& path);

}  // namespace velmora
