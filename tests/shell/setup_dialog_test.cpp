#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/config.h"
#include "shell/main_screen.h"
#include "shell/setup.h"
#include "support/test_app.h"

namespace velmora {
namespace {

using testing::AppTest;

// A configuration with a data directory, spare text and its own colours,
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
  // The main screen drawn after the dialog shows this operator line, centred.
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
  // The last question window, titled in the file's foreground colour, over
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

TEST_F(SetupDialog, UnwritableConfigurationEndsTheDialogQuietly) {
  // The file's name taken by a directory: it can be neither read nor
  // replaced.
  std::filesystem::remove(dir_ / kConfigFileName);
  std::filesystem::create_directory(dir_ / kConfigFileName);
  Answer("Jo Smith");
  Enter();
  platform.Type("vbn");
  RunSetup(app);
  EXPECT_TRUE(platform.ScriptDone());
  EXPECT_TRUE(std::filesystem::is_directory(dir_ / kConfigFileName));
  EXPECT_EQ(app.config.operatorName, "Jo Smith");
  ExpectOperatorLine(" Jo Smith , Novice");
  for (int row = 2; row <= 24; ++row) EXPECT_EQ(Row(row).find("CFG"), std::string::npos) << row;
}

TEST_F(SetupDialog, DirectoryThatCannotBeWrittenEndsTheDialogQuietly) {
  // A working directory that has gone away takes no file at all, even for
  // a user whom permissions do not stop.
  const std::filesystem::path gone = dir_ / "gone";
  std::filesystem::create_directory(gone);
  std::filesystem::current_path(gone);
  std::filesystem::remove(gone);
  Answer("Jo Smith");
  Answer("w1aw");
  platform.Type("vbn");
  RunSetup(app);
  EXPECT_TRUE(platform.ScriptDone());
  EXPECT_EQ(app.config.callSign, "W1AW");
  ExpectOperatorLine(" Jo Smith , W1AW");
}

}  // namespace
}  // namespace velmora
