// The main screen behind the menu: the framed light-grey backdrop with the
// block logo, the operator box with the date and the clock, and the version
// banner.
#pragma once

#include "app/app.h"
#include "app/config.h"

namespace velmora {

void DrawBackdrop(App& app, int fg, int bg);
void DrawMainScreen(App& app);

// The banner on row 25.
extern const char* const kVersionBanner;

}  // namespace velmora
