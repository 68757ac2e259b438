// The lengths of the two wire antennas in feet for a frequency in megahertz,
// by the usual shortened-wavelength rule of thumb: 468 over the frequency for
// a half-wave dipole, half that for a quarter-wave vertical. Single precision
// as the calculators print it.
#pragma once

namespace velmora {

inline float DipoleLengthFeet(float megahertz) {
  return 468.0f / megahertz;
}

inline float VerticalLengthFeet(float megahertz) {
  return 234.0f / megahertz;
}

}  // namespace velmora
