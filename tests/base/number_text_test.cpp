#include "base/number_text.h"

#include <gtest/gtest.h>

#include <limits>

namespace velmora {
namespace {

TEST(NumberText, SingleValuesShowSevenSignificantDigitsAtMost) {
  struct Case {
    float value;
    const char* text;
  };
  const Case cases[] = {
      {0.0f, " 0"},
      {112.0f, " 112"},
      {0.5f, " .5"},
      {-40.2f, "-40.2"},
      {80.87671f, " 80.87671"},
      {5.466667f, " 5.466667"},
      {142.3507f, " 142.3507"},
      {11760.0f, " 11760"},
      {7.15f, " 7.15"},
      {65.45454f, " 65.45454"},
      {1e7f, " 1E+07"},
      {1.5e-8f, " 1.5E-08"},
      {1234567.0f, " 1234567"},
      {0.01f, " .01"},
      {-0.25f, "-.25"},
      {1.0f / 3.0f, " .3333333"},
      {2.0f / 3.0f, " .6666667"},
      {9999999.0f, " 9999999"},
  };
  for (const Case& c : cases) EXPECT_EQ(NumberText(c.value), c.text) << c.value;
}

TEST(NumberText, ValuesThatAreNotFiniteStillGiveText) {
  EXPECT_EQ(NumberText(std::numeric_limits<float>::infinity()), " 3.402823E+38");
  EXPECT_EQ(NumberText(-std::numeric_limits<float>::infinity()), "-3.402823E+38");
  EXPECT_EQ(NumberText(std::numeric_limits<float>::quiet_NaN()), " 0");
}

TEST(NumberText, IntegersCarryTheSignPosition) {
  EXPECT_EQ(NumberText(3), " 3");
  EXPECT_EQ(NumberText(-32768), "-32768");
  EXPECT_EQ(NumberText(0), " 0");
}

TEST(CutValue, TruncatesToFiveCharactersButNeverDropsAWholeDigit) {
  struct Case {
    float value;
    const char* text;
  };
  const Case cases[] = {
      {80.87671f, " 80.8"},
      {5.466667f, " 5.46"},
      {142.3507f, " 142."},
      {112.0f, " 112"},
      {1143.5f, " 1143"},
      {-40.2f, "-40.2"},
      {65.45454f, " 65.4"},
      {3.205479f, " 3.20"},
      {0.0123f, " .012"},
      // Past four digits the whole part is kept and the field grows.
      {11760.0f, " 11760"},
      {11435.1f, " 11435"},
      {-12345.6f, "-12345"},
      {5879999.0f, " 5879999"},
      // The exponent form keeps its exponent, however short the mantissa.
      {5.88e7f, " 5.8E+07"},
      {-1e8f, "-1E+08"},
      {1.5e-8f, " 1.5E-08"},
  };
  for (const Case& c : cases) EXPECT_EQ(CutValue(c.value), c.text) << c.value;
}

TEST(RoundHalfEven, TiesGoToTheEvenNeighbour) {
  EXPECT_EQ(RoundHalfEven(0.5), 0);
  EXPECT_EQ(RoundHalfEven(1.5), 2);
  EXPECT_EQ(RoundHalfEven(2.5), 2);
  EXPECT_EQ(RoundHalfEven(-2.5), -2);
  EXPECT_EQ(RoundHalfEven(662.4), 662);
}

}  // namespace
}  // namespace velmora
