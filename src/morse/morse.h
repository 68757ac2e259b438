// Code practice: a text file or random groups sent as tones while the
// characters appear in the practice window.
#pragma once

#include "app/app.h"

namespace velmora {

void RunTextCode(App& app);    // Code > TEXT CODE
void RunRandomCode(App& app);  // Code > RANDOM CODE

}  // namespace velmora
