#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "shell/main_screen.h"
#include "support/test_app.h"

namespace velmora {
namespace {

const char kDefaultFile[] =
    "\"\",\"\",\"Super Ham\",15,1\r\n"
    "\"EGA\",\"LPT1:\",\"NOVICE\"\r\n"
    "\"1\",\"{reserved}\",\"{reserved}\",\"{reserved}\"\r\n";

class ConfigTest : public testing::AppTest {};

TEST_F(ConfigTest, FirstStartWritesTheDefaultsAndSaysSo) {
  app.config.fgColor = 3;  // anything; the defaults replace it
  LoadConfig(app);
  EXPECT_EQ(ReadFile("VELMORA.CFG"), kDefaultFile);
  EXPECT_EQ(Text(12, 25, 30), "Creating initial CFG file now.");
  EXPECT_EQ(app.soundOn, 1);
  EXPECT_EQ(app.config.operatorName, "Super Ham");
  EXPECT_EQ(app.config.fgColor, 15);
}

TEST_F(ConfigTest, ReadsTwelveValuesAndTheLastReservedCounts) {
  WriteFile("VELMORA.CFG",
            "\"D:\\STUDY\\\",\"spare, with comma\",\"Jo Smith\",-3,12\r\n"
            "\"VGA\",\"LPT2\",\"K1ABC\"\r\n"
            "\"0\",\"a\",\"b\",\"c\"\r\n");
  platform.SetInsertState(true);
  LoadConfig(app);
  const Config& c = app.config;
  EXPECT_EQ(c.dataDir, "D:\\STUDY\\");
  EXPECT_EQ(c.spareText, "spare, with comma");
  EXPECT_EQ(c.operatorName, "Jo Smith");
  EXPECT_EQ(c.fgColor, -3);
  EXPECT_EQ(c.bgColor, 12);
  EXPECT_EQ(c.monitorType, "VGA");
  EXPECT_EQ(c.printerPort, "LPT2");
  EXPECT_EQ(c.callSign, "K1ABC");
  EXPECT_EQ(c.soundSwitch, "0");
  EXPECT_EQ(c.reservedText, "c");
  EXPECT_EQ(app.soundOn, 0);
  EXPECT_FALSE(platform.InsertState());  // the lock keys go off
  // Written back unchanged.
  SaveConfig(app);
  EXPECT_EQ(ReadFile("VELMORA.CFG"),
            "\"D:\\STUDY\\\",\"spare, with comma\",\"Jo Smith\",-3,12\r\n"
            "\"VGA\",\"LPT2\",\"K1ABC\"\r\n"
            "\"0\",\"c\",\"c\",\"c\"\r\n");
}

TEST_F(ConfigTest, DamagedFilesLoadWhatTheyCanAndAreNeverRewritten) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string operatorName;
    int fg;
    std::string callSign;
  };
  const Case cases[] = {
      {"ends early", "\"\",\"\",\"Ann\",4", "Ann", 4, "NOVICE"},
      {"colours not numbers", "\"\",\"\",\"Ann\",red,blue\r\n\"CGA\",\"LPT1\",\"W1AW\"\r\n", "Ann",
       15, "W1AW"},
      {"unbalanced quote", "\"\",\"\",\"Ann,15,1\r\n\"CGA\",\"LPT1\",\"N0CALL\"\r\n\"1\"\r\n",
       "Ann,15,1", 15, "N0CALL"},
      {"a damaged line keeps the others in their fields",
       "\"\",\"\",\"Bo\r\n\"VGA\",\"LPT2\",\"K1ABC\"\r\n\"0\",\"a\",\"b\",\"c\"\r\n", "Bo", 15,
       "K1ABC"},
      {"empty file", "", "Super Ham", 15, "NOVICE"},
      {"LF only", "\"\",\"\",\"Bo\",2,3\n\"EGA\",\"LPT1:\",\"AB1C\"\n\"1\",\"x\",\"x\",\"x\"\n",
       "Bo", 2, "AB1C"},
  };
  for (const Case& c : cases) {
    WriteFile("VELMORA.CFG", c.bytes);
    LoadConfig(app);
    EXPECT_EQ(app.config.operatorName, c.operatorName) << c.name;
    EXPECT_EQ(app.config.fgColor, c.fg) << c.name;
    if (!c.callSign.empty()) {
      EXPECT_EQ(app.config.callSign, c.callSign) << c.name;
    }
    EXPECT_EQ(ReadFile("VELMORA.CFG"), c.bytes) << c.name;
  }
}

TEST_F(ConfigTest, SavingReplacesTheFileInOneStep) {
  LoadConfig(app);
  app.config.operatorName = "Jo Smith";
  EXPECT_TRUE(SaveConfig(app));
  EXPECT_NE(ReadFile("VELMORA.CFG").find("\"Jo Smith\""), std::string::npos);
  for (const auto& entry : std::filesystem::directory_iterator(dir_))
    EXPECT_EQ(entry.path().filename(), "VELMORA.CFG");  // no temporary file left behind
}

TEST_F(ConfigTest, AnUnreadableFileIsLeftAloneAndTheDefaultsRun) {
  if (::geteuid() == 0) GTEST_SKIP() << "root can read anything";
  WriteFile("VELMORA.CFG", "\"\",\"\",\"Jo\",1,2\r\n\"VGA\",\"LPT2\",\"K1ABC\"\r\n\"0\"\r\n");
  ::chmod((dir_ / "VELMORA.CFG").c_str(), 0);
  LoadConfig(app);
  ::chmod((dir_ / "VELMORA.CFG").c_str(), 0644);
  EXPECT_EQ(app.config.operatorName, "Super Ham");
  EXPECT_NE(ReadFile("VELMORA.CFG").find("K1ABC"), std::string::npos);  // not replaced
  EXPECT_EQ(Text(12, 25, 8), "        ");                               // nothing is being created
}

TEST_F(ConfigTest, AnUnwritableDirectoryRunsWithTheDefaults) {
  if (::geteuid() == 0) GTEST_SKIP() << "root can write anywhere";
  ::chmod(dir_.c_str(), 0555);
  LoadConfig(app);
  ::chmod(dir_.c_str(), 0755);
  EXPECT_EQ(app.config.operatorName, "Super Ham");
  EXPECT_EQ(app.soundOn, 1);
}

TEST_F(ConfigTest, AConfigurationReplacedByADirectoryRunsWithTheDefaults) {
  std::filesystem::create_directory(dir_ / "VELMORA.CFG");
  LoadConfig(app);
  EXPECT_EQ(app.config.callSign, "NOVICE");
  EXPECT_TRUE(std::filesystem::is_directory(dir_ / "VELMORA.CFG"));
  EXPECT_EQ(Text(12, 25, 8), "        ");  // nothing is being created
  EXPECT_FALSE(SaveConfig(app));
}

}  // namespace
}  // namespace velmora
