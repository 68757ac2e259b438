// Lengths in inches also written in feet and inches, for the values that
// run past a hundred inches.
#pragma once

#include <string>

namespace velmora {

// Above this many inches a length is also given in feet and inches.
constexpr float kFeetAndInchesAbove = 100.0f;

// "9 FT 9.1 IN" for 117.1 inches: whole feet, then inches to a tenth.
std::string FeetAndInches(double inches);

// " (9 FT 9.1 IN)" above 100 inches, nothing otherwise.
std::string FeetAndInchesNote(float inches);

}  // namespace velmora
