#include "platform/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "support/split_lines.h"
#include "support/test_app.h"

namespace velmora {
namespace {

class FilesTest : public testing::TempDirTest {};

TEST_F(FilesTest, NamesAreFoundWhateverTheirCaseAndWithBackslashes) {
  std::filesystem::create_directories(dir_ / "Docs" / "Sub");
  WriteFile("Docs/Sub/acdc.chp", "x");
  EXPECT_TRUE(FileExists("DOCS\\SUB\\ACDC.CHP"));
  EXPECT_TRUE(FileExists("docs/sub/AcDc.Chp"));
  EXPECT_TRUE(FileExists((dir_ / "DOCS/SUB/ACDC.CHP").string()));  // absolute paths too
  EXPECT_EQ(ReadWholeFile("DOCS\\SUB\\ACDC.CHP").value_or(""), "x");
  EXPECT_FALSE(FileExists("DOCS\\SUB\\AMPS.CHP"));
  EXPECT_FALSE(FileExists(""));
}

TEST_F(FilesTest, OnlyRegularFilesCount) {
  std::filesystem::create_directory(dir_ / "FOLDER.CHP");
  EXPECT_FALSE(FileExists("FOLDER.CHP"));
  ASSERT_EQ(::mkfifo((dir_ / "PIPE.CHP").c_str(), 0644), 0);
  EXPECT_FALSE(FileExists("PIPE.CHP"));  // opening it for reading would block
  TextFileReader reader;
  EXPECT_FALSE(OpenTextFile(reader, "PIPE.CHP"));
}

TEST_F(FilesTest, LinesEndWithCrLfLfOrTheEndOfTheFile) {
  WriteFile("T.TXT", "one\r\ntwo\nthree\r\n\r\nlast\x1A");
  TextFileReader reader;
  ASSERT_TRUE(OpenTextFile(reader, "t.txt"));
  std::vector<std::string> lines;
  std::string line;
  while (ReadTextLine(reader, line)) lines.push_back(line);
  CloseTextFile(reader);
  EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", "three", "", "last\x1A"}));
  EXPECT_EQ(SplitLines("a\r\nb"), (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(SplitLines("").empty());
}

TEST_F(FilesTest, AtomicWriteLeavesNoTemporaryAndFailsCleanly) {
  EXPECT_TRUE(WriteFileAtomically("OUT.CFG", "abc"));
  EXPECT_EQ(ReadFile("OUT.CFG"), "abc");
  EXPECT_TRUE(WriteFileAtomically("out.cfg", "de"));  // replaces the file whatever the case
  EXPECT_EQ(ReadFile("OUT.CFG"), "de");
  EXPECT_FALSE(WriteFileAtomically("NO/SUCH/DIR.CFG", "x"));
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir_))
    files += entry.is_regular_file();
  EXPECT_EQ(files, 1);
}

}  // namespace
}  // namespace velmora
