#include "antenna/core/band_tables.h"

#include <gtest/gtest.h>

#include <string>

namespace velmora {
namespace {

// The US amateur allocations as published, written out here apart from the
// program's own table so a wrong edge there shows.
struct Edge {
  float low;
  float high;
  const char* label;
  const char* below;  // the vertical's label just under the band, nullptr: none
  const char* above;  // and just over it
};

constexpr Edge kBands[] = {
    {1.8f, 2.0f, " 160 Meters ", nullptr, " Shortwave "},
    {3.5f, 4.0f, " 80 Meters ", " Shortwave ", " Shortwave "},
    {5.3306f, 5.3334f, " 60 Meters ", " Shortwave ", " Shortwave "},
    {5.3466f, 5.3494f, " 60 Meters ", " Shortwave ", " Shortwave "},
    {5.3515f, 5.3665f, " 60 Meters ", " Shortwave ", " Shortwave "},
    {5.3716f, 5.3744f, " 60 Meters ", " Shortwave ", " Shortwave "},
    {5.4036f, 5.4064f, " 60 Meters ", " Shortwave ", " Shortwave "},
    {7.0f, 7.3f, " 40 Meters ", " Shortwave ", " HF Spectrum "},
    {10.1f, 10.15f, " 30 Meters ", " HF Spectrum ", " HF Spectrum "},
    {14.0f, 14.35f, " 20 Meters ", " HF Spectrum ", " HF Spectrum "},
    {18.068f, 18.168f, " 17 Meters ", " HF Spectrum ", " HF Spectrum "},
    {21.0f, 21.45f, " 15 Meters ", " HF Spectrum ", " HF Spectrum "},
    {24.89f, 24.99f, " 12 Meters ", " HF Spectrum ", " HF Spectrum "},
    {28.0f, 29.7f, " 10 Meters ", " HF Spectrum ", " HF Spectrum "},
    {50.0f, 54.0f, " 6 Meters ", "VHF Spectrum ", "VHF Spectrum "},
    {144.0f, 148.0f, "2 Meters ", "VHF Spectrum ", "VHF Spectrum "},
};

// 100 Hz: closer than any two edges of the table.
constexpr float kStep = 0.0001f;

TEST(AntennaBands, EveryEdgeJustInsideAndJustOutside) {
  for (const Edge& band : kBands) {
    SCOPED_TRACE(std::string(band.label) + " " + std::to_string(band.low));
    for (float inside : {band.low, band.low + kStep, band.high - kStep, band.high}) {
      std::string label;
      EXPECT_TRUE(FindDipoleBand(inside, label)) << inside;
      EXPECT_EQ(label, band.label) << inside;
      label.clear();
      EXPECT_TRUE(FindVerticalRegion(inside, label)) << inside;
      EXPECT_EQ(label, band.label) << inside;
    }
    const struct {
      float frequency;
      const char* region;
    } outside[] = {{band.low - kStep, band.below}, {band.high + kStep, band.above}};
    for (const auto& o : outside) {
      std::string label;
      EXPECT_FALSE(FindDipoleBand(o.frequency, label)) << o.frequency;
      EXPECT_EQ(FindVerticalRegion(o.frequency, label), o.region != nullptr) << o.frequency;
      if (o.region) {
        EXPECT_EQ(label, o.region) << o.frequency;
      }
    }
  }
}

TEST(AntennaBands, VerticalWindowAndRegionBoundaries) {
  const struct {
    float frequency;
    const char* label;  // nullptr: refused
  } cases[] = {
      {1.8f - kStep, nullptr},    {150.0f, "VHF Spectrum "}, {150.0f + kStep * 100, nullptr},
      {6.999f, " Shortwave "},    {7.301f, " HF Spectrum "}, {30.0f, " HF Spectrum "},
      {30.001f, "VHF Spectrum "}, {0.0f, nullptr},           {-14.0f, nullptr},
      {149.0f, "VHF Spectrum "},
  };
  for (const auto& c : cases) {
    std::string label;
    EXPECT_EQ(FindVerticalRegion(c.frequency, label), c.label != nullptr) << c.frequency;
    if (c.label) {
      EXPECT_EQ(label, c.label) << c.frequency;
    }
  }
}

TEST(AntennaBands, YagiRegionByFrequency) {
  const struct {
    float frequency;
    const char* region;
  } cases[] = {{14.2f, "HF"},   {29.99f, "HF"},  {30.0f, "VHF"}, {146.0f, "VHF"},
               {299.9f, "VHF"}, {300.0f, "UHF"}, {432.0f, "UHF"}};
  for (const auto& c : cases) EXPECT_STREQ(YagiRegion(c.frequency), c.region) << c.frequency;
}

}  // namespace
}  // namespace velmora
