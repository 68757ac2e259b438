// Reading nec2c's printed output: the feed's impedance at each frequency
// and the radiation pattern table.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velmora {

struct NecImpedance {
  double megahertz = 0;
  double resistance = 0;  // ohms
  double reactance = 0;
};

struct NecPatternPoint {
  double theta = 0;  // degrees
  double phi = 0;
  double totalGainDb = 0;  // dBi
};

struct NecOutput {
  std::vector<NecImpedance> impedances;  // in the order computed
  std::vector<NecPatternPoint> pattern;  // the last pattern table
  double patternMhz = 0;                 // the frequency of that table
};

// Parses the text. False with the reason when it holds no impedance.
bool ParseNecOutput(std::string_view text, NecOutput& output, std::string& reason);

}  // namespace velmora
