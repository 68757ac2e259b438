// The Yagi designer's lengths above 100 inches again in feet and inches,
// beside the inch figures the design windows show.
#pragma once

#include "antenna/core/yagi_design.h"
#include "app/app.h"

namespace velmora {

// The beam window's last interior row: one more when the overall length
// gets its feet-and-inches line.
int BeamWindowBottom(const YagiDesign& design);

// The overall length's feet-and-inches line inside the beam window.
void ShowBeamFeetAndInches(App& app, const YagiDesign& design);

// The design window's long values in a window of their own under it, and a
// line under each long director in the spacing window.
void ShowFeetAndInches(App& app, const YagiDesign& design);

}  // namespace velmora
