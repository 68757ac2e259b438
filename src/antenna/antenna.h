// The antenna calculators of the Charts menu.
#pragma once

#include "app/app.h"

namespace velmora {

void RunYagiDesigner(App& app);        // Charts > YAGI ANTENNAS
void RunDipoleCalculator(App& app);    // Charts > DIPOLES
void RunVerticalCalculator(App& app);  // Charts > VERTICALS

}  // namespace velmora
