// The designs of the calculators as NEC-2 input decks: straight wires in
// meters, a voltage source at the feed, a frequency sweep over the band and
// the azimuth pattern at the design frequency.
#pragma once

#include <string>
#include <vector>

#include "antenna/core/yagi_design.h"

namespace velmora {

struct NecWire {
  int segments = 1;
  double x1 = 0, y1 = 0, z1 = 0;
  double x2 = 0, y2 = 0, z2 = 0;
  double radius = 0;  // meters
};

struct NecModel {
  std::string comment;         // the deck's CM line
  std::vector<NecWire> wires;  // tag i + 1 for wires[i]
  int feedWire = 0;            // index into wires
  int feedSegment = 1;         // 1-based, on that wire
  double conductivity = 0;     // S/m, every wire
  bool perfectGround = false;  // false: free space
  bool directional = false;    // has a front and a back along +x and -x
  double designMhz = 0;
  double sweepLowMhz = 0;
  double sweepHighMhz = 0;
  int sweepPoints = 11;
  // A wider sweep, 20 percent either side of the design frequency, in which
  // to find where the feed resonates when that lies outside the band.
  double resonanceLowMhz = 0;
  double resonanceHighMhz = 0;
  int resonancePoints = 21;
  int patternStepDegrees = 2;  // azimuth steps from 0 to 360
};

constexpr double kCopperConductivity = 5.8e7;
constexpr double kAluminumConductivity = 3.5e7;
constexpr double kNumber14WireRadius = 1.628e-3 / 2;  // meters
constexpr double kMetersPerInch = 0.0254;

// The element radius in inches a Yagi is modelled with: 3/16-inch tube, or
// 1-inch tube below 30 MHz.
double YagiElementDiameterInches(double megahertz);

// An odd segment count for a straight wire of length meters at wavelength
// meters and radius meters: about 40 per wavelength, never longer than a
// tenth of a wavelength, never shorter than four radii while that still
// allows at least one segment.
int NecSegments(double length, double wavelength, double radius);

// The sweep of the band the frequency lies in, or 2 percent either side of
// it outside the amateur bands; and the wider sweep for the resonance.
void SetBandSweep(NecModel& model);

// A Yagi of aluminum tube in free space: the elements along y centered on
// the boom, the reflector at x = 0 and the directors toward +x, fed at the
// driven element's center.
NecModel YagiModel(const YagiDesign& design);
// A #14 copper half-wave dipole in free space along y, fed at its center.
NecModel DipoleModel(float megahertz);
// A #14 copper quarter-wave vertical over perfect ground, its base a
// quarter wavelength up with four horizontal radials of its own length,
// fed at the base.
NecModel VerticalModel(float megahertz);

// The deck's text, one card per line.
std::string NecDeckText(const NecModel& model);

// Writes the deck, replacing the file in one step. False with the reason.
bool WriteNecDeck(const std::string& path, const NecModel& model, std::string& reason);

}  // namespace velmora
