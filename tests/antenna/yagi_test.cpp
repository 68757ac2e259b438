#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "antenna/antenna.h"
#include "antenna/core/yagi_design.h"
#include "base/number_text.h"
#include "support/test_app.h"

namespace velmora {
namespace {

using testing::AppTest;
using testing::RunUntilScriptEnds;

struct DirectorText {
  const char* length;
  const char* spacing;
};

struct YagiCase {
  float frequency;
  int elements;
  const char* reflector;  // cut values as shown, sign position included
  const char* reflectorToDriven;
  const char* driven;
  const char* drivenToFirst;
  const char* firstLength;
  std::vector<DirectorText> directors;  // directors 2 on
  int spacingSum;
  const char* overall;
};

TEST(AntennaYagiDesign, SinglePrecisionResultsCutAsShown) {
  const YagiCase cases[] = {
      {146,
       5,
       " 40.2",
       " 16.1",
       " 38.3",
       " 16.1",
       " 36.4",
       {{" 36.0", " 17.7"}, {" 35.6", " 19.5"}},
       38,
       " 70.3"},
      {146,
       8,
       " 40.2",
       " 16.1",
       " 38.3",
       " 16.1",
       " 36.4",
       {{" 36.0", " 17.7"},
        {" 35.6", " 19.5"},
        {" 35.2", " 21.5"},
        {" 34.9", " 23.6"},
        {" 34.5", " 26.0"}},
       110,
       " 142."},
      {50, 3, " 117.", " 47.2", " 112", " 47.2", " 106.", {}, 0, " 94.4"},
      {0.5f, 3, " 11760", " 4723", " 11200", " 4723", " 10640", {}, 0, " 9446"},
      {1.8f,
       8,
       " 3266",
       " 1312",
       " 3111",
       " 1312",
       " 2955",
       {{" 2924", " 1443"},
        {" 2893", " 1587"},
        {" 2862", " 1746"},
        {" 2831", " 1920"},
        {" 2800", " 2112"}},
       8811,
       " 11435"},
      {432,
       6,
       " 13.6",
       " 5.46",
       " 12.9",
       " 5.46",
       " 12.3",
       {{" 12.1", " 6.01"}, {" 12.0", " 6.61"}, {" 11.9", " 7.27"}},
       20,
       " 30.9"},
      {-146, 3, "-40.2", "-16.1", "-38.3", "-16.1", "-36.4", {}, 0, "-32.3"},
  };
  for (const YagiCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.frequency) + " MHz, " + std::to_string(c.elements));
    YagiDesign d;
    ASSERT_TRUE(DesignYagi(c.frequency, c.elements, d));
    EXPECT_EQ(CutValue(d.reflectorLength), c.reflector);
    EXPECT_EQ(CutValue(d.reflectorSpacing), c.reflectorToDriven);
    EXPECT_EQ(CutValue(d.drivenLength), c.driven);
    EXPECT_EQ(CutValue(d.directorSpacing[0]), c.drivenToFirst);
    EXPECT_EQ(CutValue(d.directorLength[0]), c.firstLength);
    ASSERT_EQ(static_cast<int>(c.directors.size()), c.elements - 3);
    for (std::size_t i = 0; i < c.directors.size(); ++i) {
      EXPECT_EQ(CutValue(d.directorLength[i + 1]), c.directors[i].length) << "director " << i + 2;
      EXPECT_EQ(CutValue(d.directorSpacing[i + 1]), c.directors[i].spacing) << "director " << i + 2;
    }
    EXPECT_EQ(d.spacingSum, c.spacingSum);
    EXPECT_EQ(CutValue(d.overallLength), c.overall);
  }
}

TEST(AntennaYagiDesign, SpacingSumIsRoundedAtEveryStep) {
  // 17.79 rounds to 18 and 18 + 19.57 to 38; one rounding at the end would
  // give 37 and an overall length a whole inch shorter.
  YagiDesign d;
  ASSERT_TRUE(DesignYagi(146, 5, d));
  EXPECT_FLOAT_EQ(d.overallLength, 70.35068f);
  ASSERT_TRUE(DesignYagi(146, 8, d));
  EXPECT_FLOAT_EQ(d.overallLength, 142.3507f);
  ASSERT_TRUE(DesignYagi(50, 3, d));
  EXPECT_FLOAT_EQ(d.overallLength, 94.464f);
}

TEST(AntennaYagiDesign, RefusesWhatItCannotDesign) {
  YagiDesign d;
  EXPECT_FALSE(DesignYagi(146, 2, d));
  EXPECT_FALSE(DesignYagi(146, 9, d));
  // At 0.4 MHz the sixth director pushes the 16-bit sum past 32767; one
  // director fewer still fits.
  EXPECT_FALSE(DesignYagi(0.4f, 8, d));
  EXPECT_TRUE(DesignYagi(0.4f, 7, d));
  EXPECT_EQ(d.spacingSum, 30140);
  // So close to zero the wavelength is no longer a finite single.
  EXPECT_FALSE(DesignYagi(1e-38f, 3, d));
}

class AntennaYagiScreen : public AppTest {
 protected:
  void Answer(const std::string& reply) {
    platform.Type(reply);
    platform.Key(13, scan::kEnter);
  }
};

TEST_F(AntennaYagiScreen, ShowsTheThreeResultWindowsUntilAKey) {
  Answer("146");
  Answer("5");
  platform.Type("x");
  RunYagiDesigner(app);
  EXPECT_TRUE(platform.ScriptDone());

  // The design window in the configuration's colors.
  EXPECT_EQ(Text(3, 3, 37), "\xC9[ Design Data for VHF YAGI Beam ]\xCD\xCD\xBB");
  EXPECT_EQ(AttrAt(3, 6), MakeAttr(14, 7));
  EXPECT_EQ(Text(4, 5, 23), "FREQUENCY IS  146  MHZ ");
  EXPECT_EQ(Text(5, 5, 31), "TOTAL NUMBER OF ELEMENTS IS  5 ");
  // Labels from column 5, cut values from column 30, then the inch sign.
  const std::pair<std::string, std::string> rows[] = {{"REFLECTOR", " 40.2"},
                                                      {"REFLECTOR TO DRIVEN", " 16.1"},
                                                      {"DRIVEN", " 38.3"},
                                                      {"DRIVEN TO 1st DIRECTOR", " 16.1"},
                                                      {"1st DIRECTOR LENGTH", " 36.4"}};
  for (int i = 0; i < 5; ++i) {
    const auto& [label, value] = rows[i];
    EXPECT_EQ(Text(6 + i, 5, 31), label + std::string(25 - label.size(), ' ') + value + "\"")
        << "row " << 6 + i;
  }
  EXPECT_EQ(AttrAt(6, 30), MakeAttr(0, 7));

  // The spacing window, three rows to a director.
  EXPECT_EQ(Text(5, 44, 31), "DIR No. 2 LENGTH IS 36.0 INCHES");
  EXPECT_EQ(Text(6, 44, 35), "SPACED 17.7 INCHES FROM DIR No. 1  ");
  EXPECT_EQ(Text(8, 44, 31), "DIR No. 3 LENGTH IS 35.6 INCHES");
  EXPECT_EQ(Text(9, 44, 34), "SPACED 19.5 INCHES FROM DIR No. 2 ");
  EXPECT_EQ(Text(11, 44, 35), std::string(35, ' '));
  EXPECT_EQ(AttrAt(5, 44), MakeAttr(0, 7));
  EXPECT_EQ(AttrAt(3, 41), MakeAttr(4, 7));

  // The beam window in yellow on red.
  EXPECT_EQ(Text(20, 9, 22), "OVERALL BEAM LENGTH IS");
  EXPECT_EQ(Text(21, 12, 12), " 70.3 INCHES");
  EXPECT_EQ(AttrAt(21, 13), MakeAttr(14, 4));
  EXPECT_EQ(Text(25, 33, 13), "Press any key");
  EXPECT_EQ(AttrAt(25, 33), MakeAttr(15, 0));
  EXPECT_EQ(AttrAt(1, 1), MakeAttr(15, 0));  // the rest of the screen is black
}

TEST_F(AntennaYagiScreen, LongDimensionsShowEveryWholeDigitInsideTheirWindows) {
  struct Shown {
    int row, col;
    std::string text;
  };
  struct Case {
    const char* frequency;
    const char* elements;
    std::vector<Shown> shown;
  };
  const Case cases[] = {
      {"1.8", "8", {{21, 12, " 11435 INCHES"}}},
      {".5",
       "8",
       {{6, 30, " 11760\" "}, {10, 30, " 10640\" "}, {5, 44, "DIR No. 2 LENGTH IS 10528 INCHES "}}},
      // A director spaced past 10000 inches: the line just fills the window.
      {".08", "4", {{6, 44, "SPACED 32472 INCHES FROM DIR No. 1 \xBA"}}},
      // The exponent form keeps its exponent and still fits.
      {".0001", "3", {{6, 30, " 5.8E+07\"\xBA"}, {21, 12, " 4.7E+07 INCHES"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.frequency) + " MHz, " + c.elements);
    HeadlessPlatform p;
    App a(p);
    p.Type(c.frequency).Key(13, scan::kEnter);
    p.Type(c.elements).Key(13, scan::kEnter);
    p.Type("x");
    RunYagiDesigner(a);
    for (const Shown& s : c.shown)
      EXPECT_EQ(p.Text(s.row, s.col, static_cast<int>(s.text.size())), s.text) << s.row;
  }
}

TEST_F(AntennaYagiScreen, ThreeElementsLeaveTheSpacingWindowEmpty) {
  Answer("50");
  Answer("3");
  platform.Type("x");
  RunYagiDesigner(app);
  for (int row = 4; row <= 23; ++row) EXPECT_EQ(Text(row, 42, 37), std::string(37, ' ')) << row;
  EXPECT_EQ(Text(8, 5, 31), "DRIVEN" + std::string(19, ' ') + " 112\" ");
  EXPECT_EQ(Text(21, 12, 12), " 94.4 INCHES");
}

TEST_F(AntennaYagiScreen, AsksInTheRedWindow) {
  Answer("abc");  // refused in place
  Answer("146");
  platform.Type("4");  // the element question waits for Enter
  EXPECT_TRUE(RunUntilScriptEnds([&] { RunYagiDesigner(app); }));
  EXPECT_EQ(Text(8, 17, 45), "CALCULATIONS FOR A MULTI-ELEMENT YAGI ANTENNA");
  EXPECT_EQ(Text(10, 12, 27), "WHAT FREQUENCY (MHZ) ? 146 ");
  EXPECT_EQ(Text(11, 12, 33), "HOW MANY ELEMENTS (3 MINIMUM) ? 4");
  EXPECT_EQ(AttrAt(10, 12), MakeAttr(15, 4));
  EXPECT_EQ(Text(14, 8, 2), "\xB0\xB0");  // the shadow
}

TEST_F(AntennaYagiScreen, ZeroFrequencyOrBadCountEndsWithoutResults) {
  struct Case {
    const char* frequency;
    const char* elements;  // nullptr: never asked
  };
  const Case cases[] = {{"", nullptr}, {"0", nullptr}, {"146", "2"}, {"146", "9"}, {"146", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.frequency) + " / " + (c.elements ? c.elements : "-"));
    HeadlessPlatform p;
    App a(p);
    p.Type(c.frequency).Key(13, scan::kEnter);
    if (c.elements) p.Type(c.elements).Key(13, scan::kEnter);
    RunYagiDesigner(a);
    EXPECT_TRUE(p.ScriptDone());
    EXPECT_EQ(p.Text(8, 17, 12), "CALCULATIONS");  // the input window is still up
    EXPECT_EQ(p.Text(25, 33, 13), std::string(13, ' '));
    EXPECT_EQ(p.Text(11, 12, 4), c.elements ? "HOW " : "    ");
    EXPECT_TRUE(p.Tones().empty());
  }
}

TEST_F(AntennaYagiScreen, FrequencyTooLowForTheSumGivesTheLowTone) {
  Answer(".4");
  Answer("8");
  RunYagiDesigner(app);
  EXPECT_EQ(platform.Tones(), (std::vector<RecordedTone>{{50, 2}}));
  EXPECT_EQ(Text(25, 33, 13), std::string(13, ' '));
}

}  // namespace
}  // namespace velmora
