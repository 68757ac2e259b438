// The arithmetic of the Yagi beam designer: element lengths and spacings in
// inches for a frequency in megahertz and 3 to 8 elements. Every value is
// single precision and is stored before it is used again, so the printed
// digits match the classic single-precision results.
#pragma once

#include <array>

namespace velmora {

constexpr int kMinYagiElements = 3;
constexpr int kMaxYagiElements = 8;
constexpr int kMaxDirectors = kMaxYagiElements - 2;

struct YagiDesign {
  float frequency = 0;
  int elements = 0;
  float wavelength = 0;        // A
  float drivenLength = 0;      // B
  float reflectorLength = 0;   // R
  float reflectorSpacing = 0;  // S, reflector to driven element
  // Index k - 1 for director k: length(1) and spacing(1) (driven element to
  // director 1) always; the others up to elements - 2.
  std::array<float, kMaxDirectors> directorLength{};
  std::array<float, kMaxDirectors> directorSpacing{};
  int spacingSum = 0;       // T, the director-to-director spacings rounded as they add up
  float overallLength = 0;  // L
};

// One figure of the design window: its label and its length in inches.
struct YagiDimension {
  const char* label;
  float inches;
};

// The design window's five figures in their order: reflector, reflector to
// driven, driven, driven to 1st director, 1st director length.
std::array<YagiDimension, 5> YagiDimensions(const YagiDesign& design);

// Fills design for frequency and elements. False when the element count is
// outside 3 to 8, and when the frequency is so small that a length is no
// longer a finite single or the spacing sum leaves the 16-bit range.
bool DesignYagi(float frequency, int elements, YagiDesign& design);

}  // namespace velmora
