#include "antenna/core/yagi_design.h"

#include <cmath>

#include "base/number_text.h"

namespace velmora {

std::array<YagiDimension, 5> YagiDimensions(const YagiDesign& d) {
  return {{{"REFLECTOR", d.reflectorLength},
           {"REFLECTOR TO DRIVEN", d.reflectorSpacing},
           {"DRIVEN", d.drivenLength},
           {"DRIVEN TO 1st DIRECTOR", d.directorSpacing[0]},
           {"1st DIRECTOR LENGTH", d.directorLength[0]}}};
}

bool DesignYagi(float frequency, int elements, YagiDesign& d) {
  if (elements < kMinYagiElements || elements > kMaxYagiElements) return false;
  d = YagiDesign{};
  d.frequency = frequency;
  d.elements = elements;
  d.wavelength = 11808.0f / frequency;
  d.drivenLength = 5600.0f / frequency;
  d.reflectorLength = d.drivenLength * 1.05f;
  d.reflectorSpacing = d.wavelength * 0.2f;
  d.directorLength[0] = d.drivenLength * 0.95f;
  d.directorSpacing[0] = d.wavelength * 0.2f;
  int sum = 0;
  for (int k = 2; k <= elements - 2; ++k) {
    d.directorSpacing[k - 1] = d.directorSpacing[k - 2] * 1.1f;
    const int percent = 96 - k;  // an integer before it meets a real
    const float scaled = static_cast<float>(percent) * d.drivenLength;
    d.directorLength[k - 1] = scaled * 0.01f;
    const float total = static_cast<float>(sum) + d.directorSpacing[k - 1];
    if (!std::isfinite(total)) return false;
    const double rounded = RoundHalfEven(total);
    // The sum is a 16-bit integer: a frequency that pushes it out of range
    // has no design.
    if (rounded < -32768.0 || rounded > 32767.0) return false;
    sum = static_cast<int>(rounded);
  }
  d.spacingSum = sum;
  const float firstTwo = d.reflectorSpacing + d.directorSpacing[0];
  d.overallLength = firstTwo + static_cast<float>(sum);
  // A frequency next to zero gives infinite lengths, which have no number text.
  return std::isfinite(d.wavelength) && std::isfinite(d.reflectorLength) &&
         std::isfinite(d.overallLength);
}

}  // namespace velmora
