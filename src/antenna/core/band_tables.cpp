#include "antenna/core/band_tables.h"

#include <iterator>

namespace velmora {

namespace {

// 60 meters: the continuous segment, then the four channels, each 2.8 kHz
// wide around its center frequency.
constexpr BandRow kAmateurBands[] = {
    {1.8f, 2.0f, " 160 Meters "},      {3.5f, 4.0f, " 80 Meters "},
    {5.3515f, 5.3665f, " 60 Meters "}, {5.3306f, 5.3334f, " 60 Meters "},
    {5.3466f, 5.3494f, " 60 Meters "}, {5.3716f, 5.3744f, " 60 Meters "},
    {5.4036f, 5.4064f, " 60 Meters "}, {7.0f, 7.3f, " 40 Meters "},
    {10.1f, 10.15f, " 30 Meters "},    {14.0f, 14.35f, " 20 Meters "},
    {18.068f, 18.168f, " 17 Meters "}, {21.0f, 21.45f, " 15 Meters "},
    {24.89f, 24.99f, " 12 Meters "},   {28.0f, 29.7f, " 10 Meters "},
    {50.0f, 54.0f, " 6 Meters "},      {144.0f, 148.0f, "2 Meters "},
};

constexpr float kVerticalLowest = 1.8f;
constexpr float kVerticalHighest = 150.0f;
constexpr float kShortwaveTop = 7.0f;  // the gaps below 40 meters
constexpr float kHfTop = 30.0f;

}  // namespace

std::span<const BandRow> AmateurBands() {
  return kAmateurBands;
}

const BandRow* FindAmateurBand(float frequency) {
  for (const BandRow& row : kAmateurBands)
    if (frequency >= row.low && frequency <= row.high) return &row;
  return nullptr;
}

bool FindDipoleBand(float frequency, std::string& label) {
  const BandRow* band = FindAmateurBand(frequency);
  if (!band) return false;
  label = band->label;
  return true;
}

bool FindVerticalRegion(float frequency, std::string& label) {
  if (!(frequency >= kVerticalLowest && frequency <= kVerticalHighest)) return false;
  if (FindDipoleBand(frequency, label)) return true;
  if (frequency < kShortwaveTop)
    label = " Shortwave ";
  else if (frequency <= kHfTop)
    label = " HF Spectrum ";
  else
    label = "VHF Spectrum ";
  return true;
}

const char* YagiRegion(float frequency) {
  if (frequency < 30.0f) return "HF";
  if (frequency < 300.0f) return "VHF";
  return "UHF";
}

}  // namespace velmora
