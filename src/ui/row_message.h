// The program's one way of telling the user that something went wrong
// outside a window: a message on the bottom row that stays long enough to
// be read.
#pragma once

#include <string>

#include "ui/console.h"

namespace velmora {

// The low tone, the message centered on row 25 in white on black and two
// seconds for the user to read it. The message stays until the caller
// redraws the row; the current colors are left white on black. The sound
// switch of the settings does not silence the tone.
void ShowRowMessage(Console& console, const std::string& message);

}  // namespace velmora
