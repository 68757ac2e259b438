// The set-up dialog in the real program on a terminal: the machine facts of
// this machine under the questions, the answers written to VELMORA.CFG, and
// the new operator on the main screen.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/utsname.h>

#include <string>

#include "e2e/pty_harness.h"

namespace velmora {
namespace {

using e2e::PtyTerminal;
namespace keys = e2e::keys;

// The working directory as the window writes it: no leading separator, "\"
// between the components.
std::string DosStyle(const std::string& path) {
  std::string dir = path.substr(path.find_first_not_of('/'));
  for (char& c : dir)
    if (c == '/') c = '\\';
  return dir;
}

// Opens Files > Setup from the main menu and waits for the name question.
void OpenSetup(PtyTerminal& term) {
  ASSERT_TRUE(term.WaitForText("MAIN MENU"));
  ASSERT_TRUE(term.WaitForQuiet());
  term.Send(keys::kEnter);  // Files
  ASSERT_TRUE(term.WaitForText("Setup"));
  term.Send(keys::kEnter);
  ASSERT_TRUE(term.WaitForRowText(4, "Please, enter your name...")) << term.ScreenText();
}

// With the name typed: Enter, then the call sign and the three one-key
// answers (monitor, printer port, sound), each once its question is there.
void AnswerTheRest(PtyTerminal& term, const std::string& callSign, const std::string& choices) {
  term.Send(keys::kEnter);
  ASSERT_TRUE(term.WaitForRowText(4, "Enter Call Sign or ENTER..."));
  term.Send(callSign);
  term.Send(keys::kEnter);
  ASSERT_TRUE(term.WaitForRowText(6, "<C>GA   <E>GA   <V>GA"));
  term.Send(choices.substr(0, 1));
  ASSERT_TRUE(term.WaitForRowText(6, "<a> = LPT1    <b> = LPT2    <c> = LPT3"));
  term.Send(choices.substr(1, 1));
  ASSERT_TRUE(term.WaitForRowText(6, "Sound ON  Y-N?"));
  term.Send(choices.substr(2, 1));
}

TEST(SetupE2e, AnswersAreWrittenAndTheMainScreenShowsTheNewOperator) {
  PtyTerminal term;
  e2e::HoldProgramFiles(term);
  ASSERT_TRUE(term.Start());
  ASSERT_NO_FATAL_FAILURE(OpenSetup(term));
  ASSERT_TRUE(term.WaitForRowText(11, "Hardware & Setup"));
  const std::string driveLine = "Drive = C:\\" + DosStyle(term.Dir());
  EXPECT_EQ(term.RowCp437(14).substr(4, driveLine.size()), driveLine) << term.ScreenText();
  EXPECT_EQ(term.RowCp437(15).substr(4, 8), "Space = ");
  EXPECT_NE(term.RowCp437(15).substr(12, 1), "-");  // the query worked
  EXPECT_EQ(term.RowCp437(19).substr(4, 23), "Processor       = 80386");
  EXPECT_EQ(term.RowCp437(21).substr(4, 18), "Super Ham - NOVICE");
  utsname u{};
  ASSERT_EQ(uname(&u), 0);
  const std::string release = u.release;
  const std::string version = release.substr(0, release.find('.', release.find('.') + 1));
  EXPECT_EQ(term.RowCp437(22).substr(4, 8 + version.size()), "DOS v = " + version);

  term.Send("Jo Smith");
  ASSERT_NO_FATAL_FAILURE(AnswerTheRest(term, "k1abc", "vbn"));

  ASSERT_TRUE(term.WaitForRowText(17, " Jo Smith , K1ABC")) << term.ScreenText();
  ASSERT_TRUE(term.WaitForRowText(1, " MAIN MENU:"));
  EXPECT_EQ(term.ReadFile("VELMORA.CFG"),
            "\"\",\"\",\"Jo Smith\",15,1\r\n\"VGA\",\"LPT2\",\"K1ABC\"\r\n"
            "\"0\",\"{reserved}\",\"{reserved}\",\"{reserved}\"\r\n");

  // Files > QUIT.
  ASSERT_TRUE(term.WaitForQuiet());
  EXPECT_TRUE(e2e::QuitFromMainMenu(term));
}

TEST(SetupE2e, ANameTypedWithAccentsIsStoredInTheCodePage) {
  PtyTerminal term;
  e2e::HoldProgramFiles(term);
  ASSERT_TRUE(term.Start());
  ASSERT_NO_FATAL_FAILURE(OpenSetup(term));
  // UTF-8 from the terminal; the euro sign has no code page 437 byte and
  // never reaches the field.
  term.Send("Jos\xC3\xA9 Mu\xC3\xB1oz \xC3\x9Cr\xE2\x82\xAC");
  ASSERT_TRUE(term.WaitForRowText(6, "Jos\xC3\xA9 Mu\xC3\xB1oz \xC3\x9Cr_")) << term.ScreenText();
  ASSERT_NO_FATAL_FAILURE(AnswerTheRest(term, "", "eay"));
  ASSERT_TRUE(term.WaitForRowText(17, " Jos\xC3\xA9 Mu\xC3\xB1oz \xC3\x9Cr , Novice"))
      << term.ScreenText();
  const std::string firstLine = "\"\",\"\",\"Jos\x82 Mu\xA4oz \x9Ar\",15,1\r\n";
  EXPECT_EQ(term.ReadFile("VELMORA.CFG").substr(0, firstLine.size()), firstLine);
  ASSERT_TRUE(term.WaitForQuiet());
  EXPECT_TRUE(e2e::QuitFromMainMenu(term));
}

TEST(SetupE2e, ASettingsFileMadeReadOnlyIsNotReplacedAndTheUserIsTold) {
  PtyTerminal term;
  const std::string old =
      "\"\",\"\",\"Old Ham\",15,1\r\n\"EGA\",\"LPT1:\",\"W1OLD\"\r\n"
      "\"1\",\"{reserved}\",\"{reserved}\",\"{reserved}\"\r\n";
  term.WriteFile("VELMORA.CFG", old);
  ASSERT_EQ(::chmod((term.Dir() + "/VELMORA.CFG").c_str(), 0444), 0);
  ASSERT_TRUE(term.Start());
  ASSERT_NO_FATAL_FAILURE(OpenSetup(term));
  term.Send("Jo Smith");
  ASSERT_NO_FATAL_FAILURE(AnswerTheRest(term, "", "vbn"));
  ASSERT_TRUE(term.WaitForRowText(25, "Settings not saved: VELMORA.CFG is read-only"))
      << term.ScreenText();
  // The answers still count for this run.
  ASSERT_TRUE(term.WaitForRowText(17, " Jo Smith , Novice")) << term.ScreenText();
  EXPECT_EQ(term.ReadFile("VELMORA.CFG"), old);
  ASSERT_TRUE(term.WaitForQuiet());
  EXPECT_TRUE(e2e::QuitFromMainMenu(term));
}

}  // namespace
}  // namespace velmora
