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

}  // namespace velmora
