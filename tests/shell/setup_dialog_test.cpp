#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <string>

#include "app/config.h"
#include "shell/main_screen.h"
#include "shell/setup.h"
#include "support/test_app.h"

namespace velmora {
namespace {

using testing::AppTest;

// A configuration with a data directory, spare text and its own colors,
// which the dialog must write back as they are.
const char* const kOldFile =
    "\"D:\\STUDY\\\",\"spare, text\",\"Old Ham\",14,1\r\n"
    "\"EGA\",\"LPT1:\",\"W1OLD\"\r\n"
    "\"1\",\"{reserved}\",\"{reserved}\",\"{reserved}\"\r\n";

class SetupDialog : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    WriteFile(kConfigFileName, kOldFile);
  }
  void Enter() { platform.Key(13, scan::kEnter); }
  void Answer(const std::string& text) {
    platform.Type(text);
    Enter();
  }
  // The main screen drawn after the dialog shows this operator line, centered.
  void ExpectOperatorLine(const std::string& line) {
    DrawMainScreen(app);
    EXPECT_EQ(Text(17, (80 - static_cast<int>(line.size())) / 2, line.size()), line);
  }
};

TEST_F(SetupDialog, CompletedDialogRewritesTheFileAndReadsItBack) {
  Answer("Jo Smith");
  Enter();  // no call sign
  platform.Type("v");
  platform.Type("b");
  platform.Type("n");
  RunSetup(app);
  EXPECT_TRUE(platform.ScriptDone());
  EXPECT_EQ(ReadFile(kConfigFileName),
            "\"D:\\STUDY\\\",\"spare, text\",\"Jo Smith\",14,1\r\n"
            "\"VGA\",\"LPT2\",\"Novice\"\r\n"
            "\"0\",\"{reserved}\",\"{reserved}\",\"{reserved}\"\r\n");
  EXPECT_EQ(app.soundOn, 0);  // the practice tests are silent from now on
  // The last question window, titled in the file's foreground color, over
  // the hardware window.
  EXPECT_EQ(Text(4, 10, 16), "[ Sound Toggle ]");
  EXPECT_EQ(AttrAt(4, 11), MakeAttr(14, 6));
  EXPECT_EQ(Text(6, 14, 14), "Sound ON  Y-N?");
  EXPECT_EQ(Text(11, 2, 20), "[ Hardware & Setup ]");
  ExpectOperatorLine(" Jo Smith , Novice");
}

TEST_F(SetupDialog, CallSignIsFoldedToUpperCase) {
  Answer("Ann Lee");
  Answer("k1abc/p");
  platform.Type("e");
  platform.Type("a");
  platform.Type("y");
  RunSetup(app);
  EXPECT_EQ(ReadFile(kConfigFileName),
            "\"D:\\STUDY\\\",\"spare, text\",\"Ann Lee\",14,1\r\n"
            "\"EGA\",\"LPT1\",\"K1ABC/P\"\r\n"
            "\"1\",\"{reserved}\",\"{reserved}\",\"{reserved}\"\r\n");
  EXPECT_EQ(app.soundOn, 1);
}

TEST_F(SetupDialog, EmptyNameEndsWithTheFileAsItWas) {
  app.config.operatorName = "Not From The File";
  Enter();
  RunSetup(app);
  EXPECT_TRUE(platform.ScriptDone());
  EXPECT_EQ(ReadFile(kConfigFileName), kOldFile);
  EXPECT_EQ(app.config.operatorName, "Old Ham");
  EXPECT_EQ(app.config.callSign, "W1OLD");
  EXPECT_EQ(Text(4, 10, 30), "[ Please, enter your name... ]");
  EXPECT_EQ(Text(6, 14, 30), std::string(30, '_'));
  EXPECT_EQ(AttrAt(6, 14), MakeAttr(15, 6));
}

TEST_F(SetupDialog, QuitAtMonitorOrPrinterKeepsAnswersForThisRunOnly) {
  struct Case {
    const char* keys;  // after the name and an empty call sign
    const char* monitor;
  };
  for (const Case& c : {Case{"xq", "EGA"}, Case{"c9q", "CGA"}}) {
    SCOPED_TRACE(c.keys);
    Answer("New Name");
    Enter();
    platform.Type(c.keys);  // keys outside the set are ignored
    RunSetup(app);
    EXPECT_TRUE(platform.ScriptDone());
    EXPECT_EQ(ReadFile(kConfigFileName), kOldFile);
    EXPECT_EQ(app.config.monitorType, c.monitor);
    ExpectOperatorLine(" New Name , Novice");
    LoadConfig(app);  // the next start
    EXPECT_EQ(app.config.operatorName, "Old Ham");
  }
}

TEST_F(SetupDialog, FieldsRefuseWhatTheFileCannotHold) {
  // The name takes letters, digits and blanks up to 30; the call sign no
  // blank and no double quote, up to 10.
  const std::string name = "Alexandra Maria Ferreira 12345";
  ASSERT_EQ(name.size(), 30u);
  platform.Type("Alexandra,");  // the comma is refused
  platform.Type(name.substr(9));
  platform.Type("X");  // one past the end
  Enter();
  platform.Type("K1 \"AB");   // the blank and the quote are refused as typed
  platform.Type("CDEFGHIJ");  // fills the ten cells, and two more beep
  Enter();
  platform.Type("vay");
  RunSetup(app);
  EXPECT_TRUE(platform.ScriptDone());
  EXPECT_EQ(platform.Bells(), 6);
  Config stored;
  ParseConfig(ReadFile(kConfigFileName), stored);
  EXPECT_EQ(stored.operatorName, name);
  EXPECT_EQ(stored.callSign, "K1ABCDEFGH");
}

// A save that fails says why on row 25 with the low tone, and the answers,
// the sound switch among them, still count for this run.
struct FailedSave {
  const char* what;
  void (*prepare)(const std::filesystem::path& dir);
  const char* reason;
};

void PrintTo(const FailedSave& c, std::ostream* os) {
  *os << c.what;
}

class SetupSaveFails : public SetupDialog, public ::testing::WithParamInterface<FailedSave> {};

TEST_P(SetupSaveFails, SaysSoAndTheAnswersStillCount) {
  GetParam().prepare(dir_);
  const std::filesystem::path file = dir_ / kConfigFileName;
  auto content = [&] {
    return std::filesystem::is_regular_file(file) ? ReadFile(kConfigFileName) : "(no file)";
  };
  const std::string before = content();
  const auto kind = std::filesystem::symlink_status(file).type();
  Answer("Jo Smith");
  Answer("w1aw");
  platform.Type("vbn");
  RunSetup(app);
  EXPECT_TRUE(platform.ScriptDone());
  const std::string message = std::string("Settings not saved: ") + GetParam().reason;
  EXPECT_EQ(Text(25, (80 - static_cast<int>(message.size())) / 2, message.size()), message);
  for (int row = 2; row <= 24; ++row)
    EXPECT_EQ(Row(row).find("not saved"), std::string::npos) << row;
  EXPECT_EQ(platform.Tones(), (std::vector<RecordedTone>{{50, 2}}));
  EXPECT_GE(platform.Ticks(), 36.0);  // two seconds to read it
  EXPECT_EQ(content(), before);
  EXPECT_EQ(std::filesystem::symlink_status(file).type(), kind);
  EXPECT_EQ(app.soundOn, 0);  // the answer N, though the file says 1
  EXPECT_EQ(app.config.printerPort, "LPT2");
  ExpectOperatorLine(" Jo Smith , W1AW");
}

INSTANTIATE_TEST_SUITE_P(Cases, SetupSaveFails,
                         ::testing::Values(
                             // Neither read nor replaced.
                             FailedSave{"directory under the name",
                                        [](const std::filesystem::path& dir) {
                                          std::filesystem::remove(dir / kConfigFileName);
                                          std::filesystem::create_directory(dir / kConfigFileName);
                                        },
                                        "VELMORA.CFG is not a file"},
                             // The user's own lock on the file; root is stopped by the mode too.
                             FailedSave{"read-only file",
                                        [](const std::filesystem::path& dir) {
                                          ::chmod((dir / kConfigFileName).c_str(), 0444);
                                        },
                                        "VELMORA.CFG is read-only"},
                             // A working directory that has gone away takes no file at all, even
                             // for a user whom permissions do not stop.
                             FailedSave{"working directory gone",
                                        [](const std::filesystem::path& dir) {
                                          const std::filesystem::path gone = dir / "gone";
                                          std::filesystem::create_directory(gone);
                                          std::filesystem::current_path(gone);
                                          std::filesystem::remove(gone);
                                        },
                                        "VELMORA.CFG: No such file or directory"}),
                         [](const ::testing::TestParamInfo<FailedSave>& info) {
                           std::string name = info.param.what;
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

TEST_F(SetupDialog, AWritableFileIsSavedWhereverItIs) {
  const std::string expected =
      "\"D:\\STUDY\\\",\"spare, text\",\"Jo Smith\",14,1\r\n"
      "\"VGA\",\"LPT2\",\"Novice\"\r\n"
      "\"0\",\"{reserved}\",\"{reserved}\",\"{reserved}\"\r\n";
  struct Case {
    const char* what;
    const char* stored;  // where the settings end up
    unsigned mode;
  };
  const Case cases[] = {
      // The folder takes no new file, so the file is rewritten in place.
      {"read-only folder", kConfigFileName, 0644},
      {"private file", kConfigFileName, 0600},
      {"link to a file elsewhere", "real/settings.cfg", 0640},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(dir_ / kConfigFileName);
    std::filesystem::create_directories(dir_ / "real");
    WriteFile(c.stored, kOldFile);
    ::chmod((dir_ / c.stored).c_str(), c.mode);
    if (std::string(c.stored) != kConfigFileName)
      std::filesystem::create_symlink(c.stored, dir_ / kConfigFileName);
    const bool shut = std::string(c.what) == "read-only folder";
    if (shut) ::chmod(dir_.c_str(), 0555);
    platform.ClearTones();
    Answer("Jo Smith");
    Enter();
    platform.Type("vbn");
    RunSetup(app);
    if (shut) ::chmod(dir_.c_str(), 0755);
    EXPECT_EQ(ReadFile(c.stored), expected);
    struct stat st {};
    ASSERT_EQ(::stat((dir_ / c.stored).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, c.mode);
    EXPECT_TRUE(platform.Tones().empty());
    EXPECT_EQ(Row(25).find("not saved"), std::string::npos);
    EXPECT_EQ(app.soundOn, 0);
    std::filesystem::remove_all(dir_ / "real");
  }
}

}  // namespace
}  // namespace velmora
