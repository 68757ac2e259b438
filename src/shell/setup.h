// Files > Setup: the operator's details, the monitor, the printer port and
// the sound switch, saved to VELMORA.CFG.
#pragma once

#include "app/app.h"

namespace velmora {

void RunSetup(App& app);

}  // namespace velmora
