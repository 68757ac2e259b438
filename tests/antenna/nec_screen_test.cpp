#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>

#include "antenna/antenna.h"
#include "antenna/core/nec_run.h"
#include "support/test_app.h"

namespace velmora {
namespace {

using testing::AppTest;

struct Calculator {
  const char* name;
  void (*run)(App&);
  const char* replies[2];  // the second empty for the wire antennas
  const char* deck;
  const char* heading;  // the analysis window's first line
  bool frontToBack;
};

class AntennaNecScreen : public AppTest {
 protected:
  void TearDown() override {
    ::setenv("PATH", path_.c_str(), 1);
    AppTest::TearDown();
  }
  void Answer(const std::string& reply) { platform.Type(reply).Key(13, scan::kEnter); }
  void HideNec2c() {
    std::filesystem::create_directory(dir_ / "bin");
    ::setenv("PATH", (dir_ / "bin").c_str(), 1);
  }
  // Answers the calculator's questions, then the keys after the result.
  void Run(const Calculator& c, const char* keys) {
    for (const char* reply : c.replies)
      if (*reply) Answer(reply);
    platform.Type(keys);
    c.run(app);
    EXPECT_TRUE(platform.ScriptDone());
  }
  std::string Trimmed(int row) const {
    std::string text = Row(row);
    text.erase(text.find_last_not_of(' ') + 1);
    text.erase(0, text.find_first_not_of(' '));
    return text;
  }
  std::string path_ = std::getenv("PATH") ? std::getenv("PATH") : "";
};

constexpr Calculator kCalculators[] = {
    {"yagi", RunYagiDesigner, {"146", "5"}, "YAGI.NEC", "5-element Yagi for 146 MHz", true},
    {"dipole",
     RunDipoleCalculator,
     {"7.15", ""},
     "DIPOLE.NEC",
     "half-wave dipole for 7.15 MHz",
     false},
    {"vertical",
     RunVerticalCalculator,
     {"14.2", ""},
     "VERTICAL.NEC",
     "quarter-wave vertical for 14.2 MHz",
     false},
};

TEST_F(AntennaNecScreen, AnyOtherKeyGoesOnAsBefore) {
  for (const Calculator& c : kCalculators) {
    SCOPED_TRACE(c.name);
    Run(c, "x");
    EXPECT_EQ(Text(25, 33, 13), "Press any key");
    EXPECT_EQ(Text(25, 2, 18), "N = NEC-2 analysis");
    EXPECT_FALSE(std::filesystem::exists(dir_ / c.deck));
  }
}

TEST_F(AntennaNecScreen, WithoutNec2cOneLineAndNothingElse) {
  HideNec2c();
  for (const Calculator& c : kCalculators) {
    SCOPED_TRACE(c.name);
    Run(c, "nx");
    EXPECT_EQ(Trimmed(25),
              "NEC-2 analysis needs nec2c, which is not installed (Debian package nec2c).");
    // The result stays on the screen above.
    EXPECT_NE(Row(21).find(c.frontToBack ? "INCHES" : "\xCD"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir_ / c.deck));
  }
}

TEST_F(AntennaNecScreen, NShowsTheAnalysis) {
  if (FindProgram("nec2c").empty()) GTEST_SKIP() << "nec2c is not installed";
  for (const Calculator& c : kCalculators) {
    SCOPED_TRACE(c.name);
    Run(c, "Nx");
    EXPECT_TRUE(std::filesystem::exists(dir_ / c.deck));
    EXPECT_NE(Row(1).find("[ NEC-2 Analysis ]"), std::string::npos);
    EXPECT_EQ(Text(2, 5, std::string(c.heading).size()), c.heading);
    EXPECT_EQ(Text(3, 5, 14), "Forward gain: ");
    EXPECT_EQ(Text(4, 5, 20) == "Front-to-back ratio:", c.frontToBack);
    EXPECT_NE(Row(10).find("[ SWR across the band ]"), std::string::npos);
    EXPECT_NE(Row(10).find("[ Azimuth Pattern ]"), std::string::npos);
    EXPECT_EQ(Text(17, 45 + 15, 1), "+");  // the plot's center
    EXPECT_EQ(Text(25, 33, 13), "Press any key");
  }
}

TEST_F(AntennaNecScreen, HfYagiTitleAndFeetAndInches) {
  Answer("14.2");
  Answer("3");
  platform.Type("x");
  RunYagiDesigner(app);
  EXPECT_NE(Row(3).find("[ Design Data for HF YAGI Beam ]"), std::string::npos);
  EXPECT_EQ(Text(6, 30, 6), " 414.\"");  // the design's own figure stays
  // Every value of the design window is past 100 inches here.
  EXPECT_NE(Row(12).find("[ Feet and Inches ]"), std::string::npos);
  // Labels as in the design window, figures ending in the window's last
  // column.
  const std::pair<const char*, std::string> rows[] = {{"REFLECTOR", "34 FT 6.1 IN"},
                                                      {"REFLECTOR TO DRIVEN", "13 FT 10.3 IN"},
                                                      {"DRIVEN", "32 FT 10.4 IN"},
                                                      {"DRIVEN TO 1st DIRECTOR", "13 FT 10.3 IN"},
                                                      {"1st DIRECTOR LENGTH", "31 FT 2.6 IN"}};
  for (int i = 0; i < 5; ++i) {
    const auto& [label, figure] = rows[i];
    EXPECT_EQ(Text(13 + i, 4, std::string(label).size() + 1), std::string(label) + " ");
    const int size = static_cast<int>(figure.size());
    EXPECT_EQ(Text(13 + i, 39 - size, size + 2), " " + figure + "\xBA");
  }
  EXPECT_EQ(Text(21, 12, 12), " 332. INCHES");
  EXPECT_EQ(Text(22, 12, 14), "(27 FT 8.6 IN)");
}

}  // namespace
}  // namespace velmora
