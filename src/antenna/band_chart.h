// The chart of the amateur bands that the dipole and vertical calculators
// show on the left of the screen while they ask for a frequency.
#pragma once

#include <string_view>

#include "app/app.h"

namespace velmora {

// Draws the chart under the given title, the bands below 40 meters in a
// second window to the right under the question. Leaves the current colors
// red on light grey.
void ShowBandChart(App& app, std::string_view title);

}  // namespace velmora
