#include "antenna/core/length_text.h"

#include <cmath>
#include <cstdio>

namespace velmora {

std::string FeetAndInches(double inches) {
  // Tenths first, so that 11.96 inches carries into a whole foot.
  const long long tenths = std::llround(inches * 10);
  const long long feet = tenths / 120;
  const long long rest = tenths % 120;
  char text[64];
  std::snprintf(text, sizeof text, "%lld FT %lld.%lld IN", feet, rest / 10, rest % 10);
  return text;
}

std::string FeetAndInchesNote(float inches) {
  if (!(inches > kFeetAndInchesAbove) || !std::isfinite(inches)) return {};
  return " (" + FeetAndInches(inches) + ")";
}

}  // namespace velmora
