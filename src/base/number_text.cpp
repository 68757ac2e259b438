#include "base/number_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace velmora {

std::string NumberText(int value) {
  return (value < 0 ? "-" : " ") + std::to_string(std::abs(static_cast<long long>(value)));
}

std::string NumberText(float value) {
  if (value == 0 || std::isnan(value)) return " 0";
  // An infinite value shows as the largest single, its sign kept.
  if (std::isinf(value)) value = std::copysign(std::numeric_limits<float>::max(), value);
  const std::string sign = value < 0 ? "-" : " ";
  // Seven significant digits: d.dddddde+XX.
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.6e", std::fabs(static_cast<double>(value)));
  std::string digits;
  for (const char* p = buf; *p && *p != 'e'; ++p)
    if (*p != '.') digits.push_back(*p);
  const int exponent = std::atoi(std::strchr(buf, 'e') + 1);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  const int significant = static_cast<int>(digits.size());

  const bool fixedFits = exponent < 7 && (exponent >= 0 || (-exponent - 1) + significant <= 7);
  std::string text;
  if (fixedFits) {
    if (exponent >= 0) {
      const int whole = exponent + 1;
      if (significant <= whole) {
        text = digits + std::string(whole - significant, '0');
      } else {
        text = digits.substr(0, whole) + "." + digits.substr(whole);
      }
    } else {
      text = "." + std::string(-exponent - 1, '0') + digits;
    }
  } else {
    text = digits.substr(0, 1);
    if (significant > 1) text += "." + digits.substr(1);
    char e[24];
    std::snprintf(e, sizeof e, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    text += e;
  }
  return sign + text;
}

std::string CutValue(float value) {
  const std::string text = NumberText(value);
  // Only digits after the point may go: a cut whole part would show a
  // tenth of the value, a cut exponent a number of another size.
  const std::size_t exponent = text.find('E');
  if (exponent != std::string::npos)
    return text.substr(0, std::min<std::size_t>(exponent, 4)) + text.substr(exponent);
  return text.substr(0, std::max<std::size_t>(5, text.find('.')));
}

double RoundHalfEven(double value) {
  return std::nearbyint(value);
}

}  // namespace velmora
