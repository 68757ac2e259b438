#include "antenna/core/nec_deck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "antenna/core/band_tables.h"
#include "antenna/core/wire_length.h"
#include "platform/files.h"

namespace velmora {

namespace {

constexpr double kLightSpeed = 299.792458;  // meters per microsecond
constexpr double kMetersPerFoot = 0.3048;

double WavelengthMeters(double megahertz) {
  return kLightSpeed / megahertz;
}

NecWire WireAlongY(double x, double length, double z, double radius, double wavelength) {
  NecWire w;
  w.segments = NecSegments(length, wavelength, radius);
  w.x1 = w.x2 = x;
  w.y1 = -length / 2;
  w.y2 = length / 2;
  w.z1 = w.z2 = z;
  w.radius = radius;
  return w;
}

std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", value);
  return text;
}

// A linear sweep from low to high run at once, without a pattern.
std::string SweepCards(double low, double high, int points) {
  const double step = (high - low) / (points - 1);
  return "FR 0 " + std::to_string(points) + " 0 0 " + Number(low) + " " + Number(step) + "\nXQ\n";
}

}  // namespace

double YagiElementDiameterInches(double megahertz) {
  return megahertz < 30 ? 1.0 : 3.0 / 16.0;
}

int NecSegments(double length, double wavelength, double radius) {
  int n = static_cast<int>(std::ceil(length / (wavelength / 40)));
  const int fewest = static_cast<int>(std::ceil(length / (wavelength / 10)));
  const int most = static_cast<int>(std::floor(length / (4 * radius)));
  n = std::min(n, most);
  n = std::max({n, fewest, 1});
  // Odd, so that one segment sits at the center.
  if (n % 2 == 0) n = n + 1 <= std::max(most, 1) ? n + 1 : n - 1;
  return n;
}

void SetBandSweep(NecModel& model) {
  model.resonanceLowMhz = model.designMhz * 0.8;
  model.resonanceHighMhz = model.designMhz * 1.2;
  const BandRow* band = FindAmateurBand(static_cast<float>(model.designMhz));
  if (!band) {
    model.sweepLowMhz = model.designMhz * 0.98;
    model.sweepHighMhz = model.designMhz * 1.02;
    return;
  }
  // A band of several rows (60 meters) is swept as a whole.
  double low = band->low, high = band->high;
  for (const BandRow& row : AmateurBands()) {
    if (std::string_view(row.label) != band->label) continue;
    low = std::min(low, static_cast<double>(row.low));
    high = std::max(high, static_cast<double>(row.high));
  }
  model.sweepLowMhz = low;
  model.sweepHighMhz = high;
}

NecModel YagiModel(const YagiDesign& d) {
  NecModel m;
  m.designMhz = d.frequency;
  const double wavelength = WavelengthMeters(d.frequency);
  const double radius = YagiElementDiameterInches(d.frequency) / 2 * kMetersPerInch;
  char comment[96];
  std::snprintf(comment, sizeof comment, "VELMORA %d-element Yagi for %s MHz, %.4g-inch aluminum",
                d.elements, Number(d.frequency).c_str(), radius * 2 / kMetersPerInch);
  m.comment = comment;
  double x = 0;
  m.wires.push_back(WireAlongY(x, d.reflectorLength * kMetersPerInch, 0, radius, wavelength));
  x += d.reflectorSpacing * kMetersPerInch;
  m.wires.push_back(WireAlongY(x, d.drivenLength * kMetersPerInch, 0, radius, wavelength));
  for (int k = 1; k <= d.elements - 2; ++k) {
    x += d.directorSpacing[k - 1] * kMetersPerInch;
    m.wires.push_back(
        WireAlongY(x, d.directorLength[k - 1] * kMetersPerInch, 0, radius, wavelength));
  }
  m.feedWire = 1;
  m.feedSegment = (m.wires[1].segments + 1) / 2;
  m.conductivity = kAluminumConductivity;
  m.directional = true;
  SetBandSweep(m);
  return m;
}

namespace {

// A wire antenna of #14 copper, the comment naming it and its frequency.
NecModel CopperModel(float megahertz, const std::string& what, const std::string& extra) {
  NecModel m;
  m.designMhz = megahertz;
  m.comment = "VELMORA " + what + " for " + Number(megahertz) + " MHz, #14 copper wire" + extra;
  m.conductivity = kCopperConductivity;
  return m;
}

}  // namespace

NecModel DipoleModel(float megahertz) {
  NecModel m = CopperModel(megahertz, "half-wave dipole", "");
  const double length = DipoleLengthFeet(megahertz) * kMetersPerFoot;
  m.wires.push_back(WireAlongY(0, length, 0, kNumber14WireRadius, WavelengthMeters(megahertz)));
  m.feedSegment = (m.wires[0].segments + 1) / 2;
  SetBandSweep(m);
  return m;
}

NecModel VerticalModel(float megahertz) {
  NecModel m = CopperModel(megahertz, "quarter-wave vertical", ", four radials");
  const double wavelength = WavelengthMeters(megahertz);
  const double length = VerticalLengthFeet(megahertz) * kMetersPerFoot;
  const double base = wavelength / 4;
  NecWire radiator;
  radiator.segments = NecSegments(length, wavelength, kNumber14WireRadius);
  radiator.z1 = base;
  radiator.z2 = base + length;
  radiator.radius = kNumber14WireRadius;
  m.wires.push_back(radiator);
  constexpr double kDirections[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
  for (const auto& dir : kDirections) {
    NecWire radial = radiator;
    radial.z2 = base;
    radial.x2 = dir[0] * length;
    radial.y2 = dir[1] * length;
    m.wires.push_back(radial);
  }
  m.feedSegment = 1;
  m.perfectGround = true;
  SetBandSweep(m);
  return m;
}

std::string NecDeckText(const NecModel& m) {
  std::string deck = "CM " + m.comment + "\nCE\n";
  for (std::size_t i = 0; i < m.wires.size(); ++i) {
    const NecWire& w = m.wires[i];
    deck += "GW " + std::to_string(i + 1) + " " + std::to_string(w.segments);
    for (double v : {w.x1, w.y1, w.z1, w.x2, w.y2, w.z2, w.radius}) deck += " " + Number(v);
    deck += "\n";
  }
  deck += m.perfectGround ? "GE 1\nGN 1\n" : "GE 0\n";
  deck += "LD 5 0 0 0 " + Number(m.conductivity) + "\n";
  deck +=
      "EX 0 " + std::to_string(m.feedWire + 1) + " " + std::to_string(m.feedSegment) + " 0 1 0\n";
  // Only the feed's figures are wanted from the sweep: no currents printed.
  deck += "PT -1\n";
  deck += SweepCards(m.sweepLowMhz, m.sweepHighMhz, m.sweepPoints);
  deck += SweepCards(m.resonanceLowMhz, m.resonanceHighMhz, m.resonancePoints);
  const int directions = 360 / m.patternStepDegrees + 1;
  deck += "FR 0 1 0 0 " + Number(m.designMhz) + " 0\n";
  deck += "RP 0 1 " + std::to_string(directions) + " 1000 90 0 0 " +
          std::to_string(m.patternStepDegrees) + "\nEN\n";
  return deck;
}

bool WriteNecDeck(const std::string& path, const NecModel& model, std::string& reason) {
  return SaveFile(path, NecDeckText(model), reason);
}

}  // namespace velmora
