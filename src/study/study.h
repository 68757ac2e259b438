// The exam simulator (Testing > EXAM SIMULATOR) and the answer history the
// program keeps for it.
#pragma once

#include "app/app.h"

namespace velmora {

// Opens VELMORA.DB in the working directory into app.history, showing on
// row 25 what the user must know about it (a damaged file set aside, a
// history that can only be read, none at all). Called once, after the
// first frame.
void OpenRunHistory(App& app);

void RunExamSimulator(App& app);

}  // namespace velmora
