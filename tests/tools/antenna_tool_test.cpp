// velmora-antenna as its users run it: the designs it prints, the decks it
// writes, the analysis, and how it exits.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "antenna/core/nec_run.h"
#include "support/test_app.h"
#include "support/tool_run.h"

namespace velmora {
namespace {

class AntennaToolTest : public testing::ToolTest {
 protected:
  AntennaToolTest() : ToolTest("velmora-antenna") {}
};

TEST_F(AntennaToolTest, DesignsAsTheScreensShowThem) {
  std::string output;
  ASSERT_EQ(Run("yagi 146 5", output), 0);
  EXPECT_EQ(output,
            "Design Data for VHF YAGI Beam\n"
            "FREQUENCY IS 146 MHZ\n"
            "TOTAL NUMBER OF ELEMENTS IS 5\n"
            "REFLECTOR                40.2\"\n"
            "REFLECTOR TO DRIVEN      16.1\"\n"
            "DRIVEN                   38.3\"\n"
            "DRIVEN TO 1st DIRECTOR   16.1\"\n"
            "1st DIRECTOR LENGTH      36.4\"\n"
            "DIR No.2 LENGTH IS 36.0 INCHES\n"
            "  SPACED 17.7 INCHES FROM DIR No.1\n"
            "DIR No.3 LENGTH IS 35.6 INCHES\n"
            "  SPACED 19.5 INCHES FROM DIR No.2\n"
            "OVERALL BEAM LENGTH IS 70.3 INCHES\n");
  ASSERT_EQ(Run("yagi 50 3", output), 0);
  EXPECT_NE(output.find("REFLECTOR                117.\" (9 FT 9.6 IN)\n"), std::string::npos);
  EXPECT_NE(output.find("OVERALL BEAM LENGTH IS 94.4 INCHES\n"), std::string::npos);
  ASSERT_EQ(Run("dipole 18.1", output), 0);
  EXPECT_EQ(output,
            "[ 17 Meters ]\nThe length of your 1/2 WAVE DIPOLE at 18.1 MHz\n"
            "will need to be 25.8 feet long.\n");
  ASSERT_EQ(Run("vertical 6.5 --nec v.nec", output), 0);
  EXPECT_EQ(output,
            "[ Shortwave ]\nThe length of your 1/4 WAVE VERTICAL at 6.5 MHz\n"
            "will need to be 36 feet long.\n");
  EXPECT_NE(ReadFile("v.nec").find("\nGN 1\n"), std::string::npos);
}

TEST_F(AntennaToolTest, WrongLinesAndOutOfBand) {
  std::string output;
  for (const char* wrong : {"", "yagi", "yagi 146", "yagi 146 9", "yagi 146 2", "yagi 146 4.5",
                            "yagi 0 5", "dipole", "dipole abc", "dipole -7", "dipole 7 8", "loop 7",
                            "dipole 7.15 --nec", "dipole 7.15 --fast"}) {
    SCOPED_TRACE(wrong);
    EXPECT_EQ(Run(wrong, output), 2);
    EXPECT_EQ(output.rfind("usage: velmora-antenna yagi MHZ ELEMENTS", 0), 0u) << output;
  }
  EXPECT_EQ(Run("dipole 10.5", output), 1);
  EXPECT_EQ(output, "ENTRY OUT OF BAND EDGES, PLEASE CONSULT CHART\n");
  EXPECT_EQ(Run("vertical 151 --analyze", output), 1);
  EXPECT_EQ(output, "ENTRY OUT OF HF SPECTRUM. PLEASE CONSULT CHART\n");
  EXPECT_EQ(Run("dipole 7.15 --nec nowhere/d.nec", output), 1);
  EXPECT_NE(output.find("cannot write nowhere/d.nec"), std::string::npos);
}

TEST_F(AntennaToolTest, AnalysisWithAndWithoutNec2c) {
  std::string output;
  std::filesystem::create_directory(dir_ / "bin");
  EXPECT_EQ(testing::RunTool(
                "PATH=" + (dir_ / "bin").string() + " " + tool_ + " dipole 7.15 --analyze", output),
            1);
  EXPECT_NE(output.find("will need to be 65.4 feet long.\n"
                        "NEC-2 analysis needs nec2c, which is not installed"),
            std::string::npos)
      << output;
  if (FindProgram("nec2c").empty()) GTEST_SKIP() << "nec2c is not installed";
  ASSERT_EQ(Run("yagi 146 5 --analyze", output), 0) << output;
  EXPECT_TRUE(std::filesystem::exists(dir_ / "YAGI.NEC"));
  for (const char* part :
       {"Forward gain: ", " dBi\n", "Front-to-back ratio: ", "Feed impedance at 146 MHz: ",
        "SWR to 50 ohms: ", "Resonance (X = 0): ", "SWR across the band\n", "Azimuth pattern"})
    EXPECT_NE(output.find(part), std::string::npos) << part;
  ASSERT_EQ(Run("dipole 7.15 --analyze --nec my.nec", output), 0) << output;
  EXPECT_TRUE(std::filesystem::exists(dir_ / "my.nec"));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "DIPOLE.NEC"));
  EXPECT_EQ(output.find("Front-to-back"), std::string::npos);
}

}  // namespace
}  // namespace velmora
