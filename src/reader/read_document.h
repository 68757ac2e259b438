// The reading activity: the chosen document from the data directory in the
// framed viewer, or the "Couldn't find" message when it cannot be read.
// ReadDocument itself is declared in reader/reader.h.
#pragma once

#include <string>

#include "app/app.h"
#include "app/line_store.h"

namespace velmora {

// Width of a document record.
constexpr int kDocumentWidth = 70;

// The status line under the viewer, by whether a mouse driver answered.
std::string DocumentStatusText(int mousePresent);

// The message on row 25 for a document that could not be read. A long path
// loses its leading part, so that the message fits a centred row and the
// file name stays visible.
std::string MissingFileMessage(const std::string& path);

// The low tone, the message on row 25 and two seconds for the user to read
// it; the message stays until the caller restores the screen.
void ReportMissingFile(App& app, const std::string& path);

}  // namespace velmora
