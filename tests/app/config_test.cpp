#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "platform/files.h"
#include "shell/main_screen.h"
#include "shell/menu_loop.h"
#include "support/test_app.h"

namespace velmora {
namespace {

using namespace std::string_literals;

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
  std::string reason;
  SaveConfig(app, reason);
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
    bool damaged;
  };
  const Case cases[] = {
      {"ends early", "\"\",\"\",\"Ann\",4", "Ann", 4, "NOVICE", true},
      {"colours not numbers", "\"\",\"\",\"Ann\",red,blue\r\n\"CGA\",\"LPT1\",\"W1AW\"\r\n", "Ann",
       15, "W1AW", true},
      {"unbalanced quote", "\"\",\"\",\"Ann,15,1\r\n\"CGA\",\"LPT1\",\"N0CALL\"\r\n\"1\"\r\n",
       "Ann,15,1", 15, "N0CALL", true},
      {"a damaged line keeps the others in their fields",
       "\"\",\"\",\"Bo\r\n\"VGA\",\"LPT2\",\"K1ABC\"\r\n\"0\",\"a\",\"b\",\"c\"\r\n", "Bo", 15,
       "K1ABC", true},
      {"empty file", "", "Super Ham", 15, "NOVICE", true},
      {"LF only", "\"\",\"\",\"Bo\",2,3\n\"EGA\",\"LPT1:\",\"AB1C\"\n\"1\",\"x\",\"x\",\"x\"\n",
       "Bo", 2, "AB1C", false},
      // A NUL would cut the data directory short wherever the text goes on
      // as a C string.
      {"NUL in a value",
       "\"D:\\ST\0UDY\\\",\"\",\"Bo\",2,3\r\n\"EGA\",\"LPT1:\",\"AB1C\"\r\n\"1\",\"x\",\"x\",\"x\"\r\n"s,
       "Bo", 2, "AB1C", true},
      {"NUL in a colour", "\"\",\"\",\"Bo\",2\0"s + "9,3\r\n", "Bo", 15, "NOVICE", true},
  };
  for (const Case& c : cases) {
    WriteFile("VELMORA.CFG", c.bytes);
    LoadConfig(app);
    EXPECT_EQ(app.config.operatorName, c.operatorName) << c.name;
    EXPECT_EQ(app.config.fgColor, c.fg) << c.name;
    EXPECT_EQ(app.config.dataDir, "") << c.name;
    if (!c.callSign.empty()) {
      EXPECT_EQ(app.config.callSign, c.callSign) << c.name;
    }
    EXPECT_EQ(ReadFile("VELMORA.CFG"), c.bytes) << c.name;
    Config scratch;
    EXPECT_EQ(ParseConfig(c.bytes, scratch), !c.damaged) << c.name;
  }
}

TEST_F(ConfigTest, TheValuesAreOneStreamWhateverTheirLines) {
  // Commas and line ends both separate values, so the twelve values may be
  // laid out on any number of lines.
  const std::string values[] = {"\"D:\\DOCS\\\"", "\"\"",     "\"Jo\"",    "3",     "4",
                                "\"VGA\"",        "\"LPT2\"", "\"K1ABC\"", "\"1\"", "\"r1\"",
                                "\"r2\"",         "\"r3\""};
  auto join = [&](const std::string& separator) {
    std::string text;
    for (const std::string& v : values) text += v + separator;
    return text;
  };
  const std::pair<const char*, std::string> layouts[] = {
      {"one value per line", join("\r\n")},
      {"one value per LF line", join("\n")},
      {"all on one line", join(",")},
      {"empty lines between", join("\r\n\r\n")},
      {"commas at the line ends", join(",\r\n")},
  };
  for (const auto& [what, text] : layouts) {
    Config c;
    EXPECT_TRUE(ParseConfig(text, c)) << what;
    EXPECT_EQ(c.dataDir, "D:\\DOCS\\") << what;
    EXPECT_EQ(c.operatorName, "Jo") << what;
    EXPECT_EQ(c.bgColor, 4) << what;
    EXPECT_EQ(c.callSign, "K1ABC") << what;
    EXPECT_EQ(c.soundSwitch, "1") << what;
    EXPECT_EQ(c.reservedText, "r3") << what;
  }
}

TEST_F(ConfigTest, OnlyTheStartOfAHugeFileIsRead) {
  // Ten megabytes of commas are twelve empty values, not a parse of the
  // whole file; values pushed past the first 64 KB are not reached.
  WriteFile("VELMORA.CFG", std::string(10 << 20, ','));
  LoadConfig(app);
  EXPECT_EQ(app.config.operatorName, "");
  EXPECT_EQ(app.config.fgColor, 15);
  WriteFile("VELMORA.CFG", std::string(70000, ' ') + "\"\",\"\",\"Far\",1,2\r\n");
  LoadConfig(app);
  EXPECT_EQ(app.config.operatorName, "Super Ham");
  WriteFile("VELMORA.CFG", std::string(60000, ' ') + "\"\",\"\",\"Near\",1,2\r\n");
  LoadConfig(app);
  EXPECT_EQ(app.config.operatorName, "Near");
}

TEST_F(ConfigTest, SavingReplacesTheFileInOneStep) {
  LoadConfig(app);
  app.config.operatorName = "Jo Smith";
  std::string reason;
  EXPECT_TRUE(SaveConfig(app, reason));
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
  std::string reason;
  EXPECT_FALSE(SaveConfig(app, reason));
  EXPECT_EQ(reason, "VELMORA.CFG is not a file");
}

// Keeps what row 25 shows whenever the program pauses for the user to read.
class PausePlatform : public HeadlessPlatform {
 public:
  void SleepTicks(double ticks) override {
    shown.push_back(Text(25, 1, 80));
    HeadlessPlatform::SleepTicks(ticks);
  }
  std::vector<std::string> shown;
};

class StartNoticeTest : public testing::BasicAppTest<PausePlatform> {};

TEST_F(StartNoticeTest, AFileThatCannotBeReadOrIsDamagedIsNoticedAtStart) {
  // Otherwise a later set-up would replace settings the user never saw.
  const std::string unreadable = "VELMORA.CFG could not be read: using defaults";
  const std::string damaged = "VELMORA.CFG is damaged: defaults stand in for bad values";
  using Make = void (*)(const std::filesystem::path&);
  struct Case {
    const char* what;
    Make make;
    std::string notice;  // empty: none
  };
  const Case cases[] = {
      {"a directory", [](const std::filesystem::path& f) { std::filesystem::create_directory(f); },
       unreadable},
      {"a pipe", [](const std::filesystem::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0644), 0); },
       unreadable},
      {"a link to nothing",
       [](const std::filesystem::path& f) { std::filesystem::create_symlink("gone", f); },
       unreadable},
      {"ends early",
       [](const std::filesystem::path& f) { std::ofstream(f) << "\"\",\"\",\"Ann\",4"; }, damaged},
      {"a good file", [](const std::filesystem::path& f) { std::ofstream(f) << kDefaultFile; }, ""},
      {"no file yet", [](const std::filesystem::path&) {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(dir_ / "VELMORA.CFG");
    c.make(dir_ / "VELMORA.CFG");
    platform.shown.clear();
    platform.ClearTones();
    EXPECT_TRUE(testing::RunUntilScriptEnds([&] { RunProgram(app); }));
    if (c.notice.empty()) {
      EXPECT_TRUE(platform.shown.empty());
      EXPECT_TRUE(platform.Tones().empty());
      continue;
    }
    ASSERT_EQ(platform.shown.size(), 1u);
    const std::size_t at = (80 - c.notice.size()) / 2 - 1;  // the centered start column, from 0
    EXPECT_EQ(platform.shown[0].substr(at, c.notice.size()), c.notice);
    EXPECT_EQ(platform.Tones(), (std::vector<RecordedTone>{{50, 2}}));
  }
}

TEST_F(StartNoticeTest, AFolderThatTakesNoFirstFileIsNoticedAtStart) {
  // Root creates files in any folder, so the folder's mode is what counts.
  ::chmod(dir_.c_str(), 0555);
  EXPECT_TRUE(testing::RunUntilScriptEnds([&] { RunProgram(app); }));
  ::chmod(dir_.c_str(), 0755);
  ASSERT_EQ(platform.shown.size(), 1u);
  EXPECT_NE(platform.shown[0].find("Settings not saved: its folder is read-only"),
            std::string::npos);
  EXPECT_EQ(app.config.operatorName, "Super Ham");
}

TEST_F(StartNoticeTest, LeftoversOfAKilledSaveGoAtTheNextStart) {
  WriteFile("VELMORA.CFG", kDefaultFile);
  const std::string leftover = std::string(".VELMORA.CFG") + kSaveTemporaryMarker + "x1Y2z3W4";
  WriteFile(leftover, "half a save");
  EXPECT_TRUE(testing::RunUntilScriptEnds([&] { RunProgram(app); }));
  EXPECT_FALSE(std::filesystem::exists(dir_ / leftover));
  EXPECT_EQ(ReadFile("VELMORA.CFG"), kDefaultFile);
}

}  // namespace
}  // namespace velmora
