#include "reader/read_document.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>

#include "reader/reader.h"
#include "shell/menu_loop.h"
#include "support/test_app.h"
#include "ui/missing_file.h"

namespace velmora {
namespace {

const std::string kMouseStatus =
    "Use Mouse Buttons, Arrow Keys, PgUp, PgDn to scroll and ESCape to EXIT";
const std::string kKeysStatus = "Use Arrow Keys, PgUp, PgDn to scroll and ESCape to EXIT";

class ReaderDocument : public testing::AppTest {
 protected:
  // Runs the menu choice until the viewer waits for a key the script does
  // not have.
  void Choose(int menu, int item) {
    testing::RunUntilScriptEnds([&] { Dispatch(app, MenuChoice{menu, item}); });
  }
  // The screen as the menu leaves it: a distinct cell everywhere.
  void PatternScreen() {
    for (int i = 0; i < kCells; ++i)
      platform.Screen().cells[i] = ScreenCell{static_cast<std::uint8_t>('a' + i % 26), 0x70};
  }
};

TEST_F(ReaderDocument, EveryMenuChoiceOpensItsFileUnderItsTitle) {
  struct Row {
    int menu, item;
    const char* file;
    const char* title;
  };
  const Row rows[] = {
      {2, 1, "ACDC.CHP", " VELMORA Chapter 1 "},
      {2, 2, "AMPS.CHP", " VELMORA Chapter 2 "},
      {2, 3, "RFTHEORY.CHP", " VELMORA Chapter 3 "},
      {2, 4, "PWRSUP.CHP", " VELMORA Chapter 4 "},
      {2, 5, "RXTX.CHP", " VELMORA Chapter 5 "},
      {2, 6, "DGI.CHP", " VELMORA Chapter 6 "},
      {2, 7, "OPERATE.CHP", " VELMORA Chapter 7 "},
      {3, 1, "FCC97A.DOC", " VELMORA Chapter FCC Part 97 SUBPART A "},
      {3, 2, "FCC97B.DOC", " VELMORA Chapter FCC Part 97 SUBPART B "},
      {3, 3, "FCC97C.DOC", " VELMORA Chapter FCC Part 97 SUBPART C "},
      {3, 4, "FCC97D.DOC", " VELMORA Chapter FCC Part 97 SUBPART D "},
      {3, 5, "FCC97E.DOC", " VELMORA Chapter FCC Part 97 SUBPART E "},
      {3, 6, "FCC97F.DOC", " VELMORA Chapter FCC Part 97 SUBPART F "},
      {3, 7, "FCC97REF.DOC", " VELMORA Chapter FCC Part 97 Appendix "},
      {7, 0, "VELMORA.HLP", " VELMORA Chapter  Help  "},
  };
  for (const Row& r : rows) WriteFile(r.file, std::string("This is ") + r.file + "\r\n");
  for (const Row& r : rows) {
    Choose(r.menu, r.item);
    const std::string title = r.title;
    EXPECT_EQ(Text(4, 3, title.size() + 3), "\xC9[" + title + "]") << r.file;
    EXPECT_EQ(AttrAt(4, 5), 0x0E) << r.file;
    EXPECT_EQ(Text(5, 5, 20), ("This is " + std::string(r.file) + "        ").substr(0, 20))
        << r.file;
  }
}

TEST_F(ReaderDocument, ShowsTheStatusLineByWhetherAMouseAnswers) {
  WriteFile("ACDC.CHP", "text\r\n");
  PatternScreen();
  Choose(2, 1);
  EXPECT_EQ(Text(22, 5, 70), kMouseStatus);
  EXPECT_EQ(AttrAt(22, 5), 0x0F);
  EXPECT_EQ(app.mousePresent, 2);
  EXPECT_EQ(AttrAt(5, 5), 0x8F);  // bright white on dark grey with blinking off

  platform.SetMousePresent(false);
  PatternScreen();
  Choose(2, 1);
  EXPECT_EQ(app.mousePresent, 0);
  // The 65 blanks wipe what the longer text would have covered.
  EXPECT_EQ(Text(22, 7, 65), std::string(5, ' ') + kKeysStatus + std::string(5, ' '));
}

TEST_F(ReaderDocument, EscLeavesTheMenuColoursAndAnIdleStore) {
  WriteFile("ACDC.CHP", "text\r\n");
  PatternScreen();
  const ScreenImage before = platform.Screen();
  platform.Wait(1).Extended(scan::kDown).Wait(1).Key(27);
  EXPECT_EQ(Dispatch(app, MenuChoice{2, 1}), AfterActivity::kRestoreMenuPass);

  // Everything but the status row is as the menu left it.
  for (int i = 0; i < kCells; ++i) {
    if (i / kCols + 1 == 22) continue;
    ASSERT_EQ(platform.Screen().cells[i], before.cells[i]) << i;
  }
  EXPECT_EQ(Text(22, 5, 70), kMouseStatus);  // until the menu puts its screen back
  EXPECT_EQ(app.console.fg, 0);
  EXPECT_EQ(app.console.bg, 7);
  EXPECT_EQ(app.currentAttr, 0x70);
  EXPECT_EQ(app.documentStore.elements.size(), static_cast<std::size_t>(kIdleStoreElements));
}

TEST_F(ReaderDocument, ThousandOpeningsLeaveNothingBehind) {
  std::string doc;
  for (int i = 0; i < 40; ++i) doc += "line " + std::to_string(i) + "\r\n";
  WriteFile("DGI.CHP", doc);
  PatternScreen();
  const ScreenImage before = platform.Screen();
  for (int i = 0; i < 1000; ++i) {
    platform.Wait(1).Extended(scan::kEnd).Wait(1).Key(27);
    Dispatch(app, MenuChoice{2, 6});
    ASSERT_EQ(app.documentStore.elements.size(), static_cast<std::size_t>(kIdleStoreElements));
    ASSERT_EQ(app.documentStore.elements.capacity(), static_cast<std::size_t>(kIdleStoreElements));
  }
  for (int i = 3 * kCols; i < 19 * kCols; ++i)
    ASSERT_EQ(platform.Screen().cells[i], before.cells[i]);
}

TEST_F(ReaderDocument, AFileThatCannotBeReadIsReported) {
  struct Case {
    const char* what;
    void (*make)(const std::filesystem::path& docs);
  };
  const Case cases[] = {
      {"missing", [](const std::filesystem::path&) {}},
      {"a directory in its place",
       [](const std::filesystem::path& docs) {
         std::filesystem::create_directory(docs / "AMPS.CHP");
       }},
      {"no read permission",
       [](const std::filesystem::path& docs) {
         std::ofstream(docs / "AMPS.CHP") << "secret\r\n";
         ::chmod((docs / "AMPS.CHP").c_str(), 0);
       }},
  };
  for (const Case& c : cases) {
    if (std::string(c.what) == "no read permission" && ::geteuid() == 0)
      continue;  // root reads all
    std::filesystem::remove_all(dir_ / "docs");
    std::filesystem::create_directory(dir_ / "docs");
    c.make(dir_ / "docs");
    app.config.dataDir = "DOCS\\";
    app.soundOn = 0;  // the low tone sounds all the same
    app.currentAttr = 0x0F;
    SetColors(app, 15, 0);
    platform.ClearTones();
    PatternScreen();
    const ScreenImage before = platform.Screen();
    const double start = platform.Ticks();

    EXPECT_EQ(Dispatch(app, MenuChoice{2, 2}), AfterActivity::kRestoreMenuPass) << c.what;

    EXPECT_EQ(platform.Tones(), (std::vector<RecordedTone>{{50, 2}})) << c.what;
    const std::string message = "Couldn't find DOCS\\AMPS.CHP. Please check parameters.";
    EXPECT_EQ(Text(25, 7, 65), std::string(6, ' ') + message + std::string(6, ' ')) << c.what;
    EXPECT_EQ(AttrAt(25, 13), 0x0F) << c.what;
    EXPECT_EQ(Text(22, 27, 25), " Reading VELMORA Chapter ") << c.what;
    // No window was opened: only the two message rows have changed.
    for (int i = 0; i < kCells; ++i) {
      const int row = i / kCols + 1;
      if (row == 22 || row == 25) continue;
      ASSERT_EQ(platform.Screen().cells[i], before.cells[i]) << c.what << " " << i;
    }
    EXPECT_NEAR(platform.Ticks() - start, 2 + 36, 1e-6) << c.what;
    // The colors stay bright white on black; the store keeps its size.
    EXPECT_EQ(app.console.fg, 15) << c.what;
    EXPECT_EQ(app.console.bg, 0) << c.what;
    EXPECT_EQ(app.documentStore.elements.size(), static_cast<std::size_t>(kDocumentStoreElements));
  }
}

TEST_F(ReaderDocument, LooksForTheFileUnderTheDataDirectoryPrefix) {
  std::filesystem::create_directory(dir_ / "docs");
  std::ofstream(dir_ / "docs" / "fcc97ref.doc") << "appendix text\r\n";
  app.config.dataDir = "Docs\\";
  Choose(3, 7);
  EXPECT_EQ(Text(5, 5, 13), "appendix text");
  EXPECT_TRUE(platform.Tones().empty());

  // The prefix is put in front as it is, with nothing in between.
  app.config.dataDir = "docs";
  platform.ClearTones();
  Dispatch(app, MenuChoice{3, 7});
  EXPECT_EQ(platform.Tones().size(), 1u);
  EXPECT_NE(Row(25).find("docsFCC97REF.DOC."), std::string::npos);
}

TEST_F(ReaderDocument, ALongPathKeepsTheFileNameInTheMessage) {
  app.config.dataDir = std::string(120, 'd') + "/";
  Dispatch(app, MenuChoice{2, 3});
  const std::string shown = Text(25, 1, 78);
  EXPECT_EQ(shown.substr(0, 17), "Couldn't find ...");
  EXPECT_EQ(shown.substr(78 - 42), "ddd/RFTHEORY.CHP. Please check parameters.");

  // Up to 78 characters the path is shown whole.
  const std::string fits(38, 'p');
  EXPECT_EQ(MissingFileMessage(fits), "Couldn't find " + fits + ". Please check parameters.");
  EXPECT_EQ(MissingFileMessage(fits + "q").size(), 78u);
  EXPECT_EQ(MissingFileMessage(fits + "q").substr(14, 4), "...p");
}

TEST_F(ReaderDocument, ShowsEveryByteAsItsCharacter) {
  const std::string line = "A\tB\x1b[2J\x1b]0;x\x07\x1a\x7f\xdb\xb0 end";
  WriteFile("ACDC.CHP", line + "\r\n");
  Choose(2, 1);
  EXPECT_EQ(Text(5, 5, static_cast<int>(line.size())), line);
  EXPECT_EQ(Text(5, 5 + static_cast<int>(line.size()), 3), "   ");
}

TEST_F(ReaderDocument, OddFilesStillOpenTheViewer) {
  // Empty: every row blank, and the keys change nothing.
  WriteFile("ACDC.CHP", "");
  platform.Wait(1).Extended(scan::kPgDn).Wait(1).Extended(scan::kEnd);
  Choose(2, 1);
  for (int row = 5; row <= 18; ++row) EXPECT_EQ(Text(row, 4, 73), std::string(73, ' ')) << row;

  // Ten megabytes on one line: the store takes what fits, 914 pieces.
  std::string huge(10 * 1024 * 1024, '-');
  for (std::size_t piece = 0; piece * 70 < huge.size(); ++piece) {
    const std::string number = std::to_string(piece + 1);
    huge.replace(piece * 70, number.size(), number);
  }
  WriteFile("AMPS.CHP", huge);
  platform.Wait(1).Extended(scan::kEnd);
  Choose(2, 2);
  EXPECT_EQ(Text(5, 5, 4), "901-");
  EXPECT_EQ(Text(18, 5, 4), "914-");

  // Random bytes, line ends among them.
  std::mt19937 random(7);
  std::string binary(4096, '\0');
  for (char& c : binary) c = static_cast<char>(random() & 0xFF);
  WriteFile("RFTHEORY.CHP", binary);
  platform.Wait(1).Extended(scan::kPgDn).Wait(1).MouseClick(true);
  Choose(2, 3);
  const std::size_t firstEnd = binary.find('\n');
  std::string firstLine = binary.substr(0, std::min<std::size_t>(firstEnd, 70));
  if (firstEnd <= 70 && firstLine.back() == '\r') firstLine.pop_back();
  platform.Wait(1).Extended(scan::kHome);
  Choose(2, 3);
  EXPECT_EQ(Text(5, 5, static_cast<int>(firstLine.size())), firstLine);
}

}  // namespace
}  // namespace velmora
