// The frequency ranges the wire antenna calculators accept, with the label
// each range gives the result window. Limits are single-precision constants
// and both ends count, so a typed 7.3 matches a limit of 7.3.
#pragma once

#include <string>

namespace velmora {

struct BandRow {
  float low;
  float high;
  const char* label;
};

// The seven amateur bands a half-wave dipole is cut for. False outside them.
bool FindDipoleBand(float frequency, std::string& label);

// The band or spectrum region of a quarter-wave vertical, 1.8 to 150 MHz as
// its range window says. The rows are tried in order, so a boundary value
// takes the earlier row's label. False below 1.8 and above 150.
bool FindVerticalRegion(float frequency, std::string& label);

}  // namespace velmora
