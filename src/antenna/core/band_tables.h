// The frequency ranges the antenna calculators accept, with the label each
// range gives the result window. Limits are single-precision constants and
// both ends count, so a typed 7.3 matches a limit of 7.3.
#pragma once

#include <span>
#include <string>

namespace velmora {

struct BandRow {
  float low;
  float high;
  const char* label;
};

// The US amateur bands from 160 to 2 meters, lowest first. The 60-meter
// band is its continuous segment and its four channels, one row each under
// the same label.
std::span<const BandRow> AmateurBands();

// The amateur band the frequency lies in, or nothing outside them all.
const BandRow* FindAmateurBand(float frequency);

// The amateur bands a half-wave dipole is cut for. False outside them.
bool FindDipoleBand(float frequency, std::string& label);

// The band or spectrum region of a quarter-wave vertical, 1.8 to 150 MHz:
// an amateur band gives its own label, the gaps between bands the label of
// their region (Shortwave below 40 meters, HF up to 30 MHz, VHF above).
// False below 1.8 and above 150.
bool FindVerticalRegion(float frequency, std::string& label);

// "HF", "VHF" or "UHF": the region a Yagi's frequency lies in.
const char* YagiRegion(float frequency);

}  // namespace velmora
