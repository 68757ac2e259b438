// The practice test the Testing menu starts on the bank in app.selectedFile.
#pragma once

#include "app/app.h"

namespace velmora {

void RunPracticeTest(App& app);

}  // namespace velmora
