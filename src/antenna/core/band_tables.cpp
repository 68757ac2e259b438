#include "antenna/core/band_tables.h"

#include <iterator>

namespace velmora {

namespace {

constexpr BandRow kDipoleBands[] = {
    {1.8f, 2.0f, " 160 Meters "},   {3.5f, 4.0f, " 80 Meters "},    {7.0f, 7.3f, " 40 Meters "},
    {14.0f, 14.35f, " 20 Meters "}, {21.0f, 21.45f, " 15 Meters "}, {28.0f, 29.7f, " 10 Meters "},
    {144.0f, 148.0f, "2 Meters "},
};

// The order matters: 80 metres comes before 160, and each band before the
// region that follows it.
constexpr BandRow kVerticalRegions[] = {
    {3.5f, 4.0f, " 80 Meters "},       {1.8f, 2.0f, " 160 Meters "},
    {2.0f, 3.5f, " Shortwave "},       {4.0f, 7.0f, " Shortwave "},
    {7.0f, 7.3f, " 40 Meters "},       {7.3f, 10.1f, " HF Spectrum "},
    {10.1f, 10.15f, " 30 Meters "},    {10.15f, 14.0f, " HF Spectrum "},
    {14.0f, 14.35f, " 20 Meters "},    {14.35f, 21.0f, " HF Spectrum "},
    {21.0f, 21.45f, " 15 Meters "},    {21.45f, 28.0f, " HF Spectrum "},
    {28.0f, 29.7f, " 10 Meters "},     {29.7f, 30.0f, " HF Spectrum "},
    {30.0f, 144.0f, "VHF Spectrum "},  {144.0f, 148.0f, "2 Meters "},
    {148.0f, 150.0f, "VHF Spectrum "},
};

constexpr float kVerticalLowest = 1.8f;
constexpr float kVerticalHighest = 150.0f;

template <std::size_t N>
bool FindRow(const BandRow (&rows)[N], float frequency, std::string& label) {
  for (const BandRow& row : rows) {
    if (frequency >= row.low && frequency <= row.high) {
      label = row.label;
      return true;
    }
  }
  return false;
}

}  // namespace

bool FindDipoleBand(float frequency, std::string& label) {
  return FindRow(kDipoleBands, frequency, label);
}

bool FindVerticalRegion(float frequency, std::string& label) {
  if (frequency < kVerticalLowest || frequency > kVerticalHighest) return false;
  return FindRow(kVerticalRegions, frequency, label);
}

}  // namespace velmora
