// velmora-pool as its users run it: what it prints and how it exits.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/test_app.h"
#include "support/tool_run.h"

namespace velmora {
namespace {

class PoolToolTest : public testing::ToolTest {
 protected:
  PoolToolTest() : ToolTest("velmora-pool") {}
};

TEST_F(PoolToolTest, ExitStatusAndOutput) {
  WriteFile("two.txt",
            "SUBELEMENT T1 - X - [1 Exam Question - 1 Group]\n"
            "T1A - Group\nT1A01 (B)\nQ?\nA. a\nB. b\n~~\n"
            "SUBELEMENT E1 - Y - [1 Exam Question - 2 Groups]\n"
            "E1A - One\nE1A01 (A)\nR?\nA. a\nB. b\n~~\n"
            "E1B - Two\nE1B01 (A)\nS?\nA. a\nB. b\n~~\nE1B02 (B)\nT?\nA. a\nB. b\n~~\n");
  WriteFile("bad.txt", "SUBELEMENT T1 - X - [1 Exam Question]\nT1A - Group\nT1A01\nQ?\n");
  std::filesystem::create_directories(dir_ / "banks");
  std::string output;
  EXPECT_EQ(Run("import two.txt --dir banks", output), 0);
  EXPECT_EQ(output, "Technician: 1 question in 1 group\nExtra: 3 questions in 2 groups\n");
  EXPECT_TRUE(std::filesystem::exists(dir_ / "banks/POOLE.QST"));
  EXPECT_TRUE(std::filesystem::exists(dir_ / "banks/POOLT.IDX"));
  EXPECT_EQ(Run("import two.txt", output), 0);
  EXPECT_TRUE(std::filesystem::exists(dir_ / "POOLT.QST"));
  EXPECT_EQ(Run("import bad.txt --dir=banks", output), 1);
  EXPECT_EQ(output, "bad.txt:3: T1A01 has 0 choices; a question needs at least A and B\n");
  EXPECT_EQ(Run("import gone.txt", output), 1);
  EXPECT_EQ(output, "gone.txt: cannot be read\n");
  EXPECT_EQ(Run("import two.txt --dir nowhere", output), 1);
  EXPECT_EQ(output, "nowhere: no such directory\n");
  for (const char* wrong : {"", "import", "export two.txt", "import two.txt extra",
                            "import two.txt --dir", "import --bogus two.txt"}) {
    SCOPED_TRACE(wrong);
    EXPECT_EQ(Run(wrong, output), 2);
    EXPECT_NE(output.find("usage: velmora-pool import FILE [--dir DIR]"), std::string::npos);
  }
}

}  // namespace
}  // namespace velmora
