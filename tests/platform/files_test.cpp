#include "platform/files.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <set>

#include "base/strings.h"
#include "support/test_app.h"

namespace velmora {
namespace {

class FilesTest : public testing::TempDirTest {
 protected:
  struct stat Stat(const std::string& name, bool follow = true) {
    struct stat st {};
    const std::string path = (dir_ / name).string();
    EXPECT_EQ(follow ? ::stat(path.c_str(), &st) : ::lstat(path.c_str(), &st), 0) << name;
    return st;
  }
  unsigned Mode(const std::string& name) { return Stat(name).st_mode & 07777; }
  std::set<std::string> Entries(const std::filesystem::path& dir) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
      names.insert(entry.path().filename().string());
    return names;
  }
};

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
  std::string reason;
  EXPECT_TRUE(SaveFile("OUT.CFG", "abc", reason));
  EXPECT_EQ(ReadFile("OUT.CFG"), "abc");
  EXPECT_TRUE(SaveFile("out.cfg", "de", reason));  // replaces the file whatever the case
  EXPECT_EQ(ReadFile("OUT.CFG"), "de");
  EXPECT_FALSE(SaveFile("NO/SUCH/DIR.CFG", "x", reason));
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir_))
    files += entry.is_regular_file();
  EXPECT_EQ(files, 1);
}

TEST_F(FilesTest, AReplacedFileKeepsItsModeAndALinkIsWrittenThrough) {
  std::string reason;
  WriteFile("PRIVATE.CFG", "old");
  ::chmod((dir_ / "PRIVATE.CFG").c_str(), 0600);
  ASSERT_TRUE(SaveFile("PRIVATE.CFG", "new", reason)) << reason;
  EXPECT_EQ(ReadFile("PRIVATE.CFG"), "new");
  EXPECT_EQ(Mode("PRIVATE.CFG"), 0600u);  // private settings stay private

  std::filesystem::create_directory(dir_ / "real");
  WriteFile("real/settings", "old");
  ::chmod((dir_ / "real/settings").c_str(), 0640);
  std::filesystem::create_symlink("real/settings", dir_ / "LINKED.CFG");
  ASSERT_TRUE(SaveFile("LINKED.CFG", "through the link", reason)) << reason;
  EXPECT_TRUE(std::filesystem::is_symlink(dir_ / "LINKED.CFG"));
  EXPECT_EQ(ReadFile("real/settings"), "through the link");
  EXPECT_EQ(Mode("real/settings"), 0640u);
  EXPECT_EQ(Entries(dir_ / "real"), std::set<std::string>{"settings"});
}

// Root writes whatever the mode bits say, so these cases hold for every user
// only because the mode is looked at, not the answer of the write.
TEST_F(FilesTest, AReadOnlyFileIsNotReplacedAndAReadOnlyFolderIsWrittenInPlace) {
  std::string reason;
  WriteFile("LOCKED.CFG", "keep me");
  ::chmod((dir_ / "LOCKED.CFG").c_str(), 0444);
  EXPECT_FALSE(SaveFile("LOCKED.CFG", "lost", reason));
  EXPECT_EQ(reason, "LOCKED.CFG is read-only");
  EXPECT_EQ(ReadFile("LOCKED.CFG"), "keep me");
  EXPECT_EQ(Mode("LOCKED.CFG"), 0444u);

  const std::filesystem::path shut = dir_ / "shut";
  std::filesystem::create_directory(shut);
  WriteFile("shut/OPEN.CFG", "a longer old content");
  const ino_t inode = Stat("shut/OPEN.CFG").st_ino;
  ::chmod(shut.c_str(), 0555);
  const bool saved = SaveFile("shut/OPEN.CFG", "new", reason);
  const bool created = SaveFile("shut/NEW.CFG", "x", reason);
  ::chmod(shut.c_str(), 0755);
  EXPECT_TRUE(saved);
  EXPECT_EQ(ReadFile("shut/OPEN.CFG"), "new");
  EXPECT_EQ(Stat("shut/OPEN.CFG").st_ino, inode);  // rewritten where it is
  EXPECT_FALSE(created);
  EXPECT_EQ(reason, "its folder is read-only");
  EXPECT_EQ(Entries(shut), std::set<std::string>{"OPEN.CFG"});
}

TEST_F(FilesTest, NamesPlantedBesideTheFileAreNeverFollowed) {
  // Whatever stands under a name a save might use is left as it is, and
  // the save still replaces the file.
  struct Case {
    const char* what;
    void (*plant)(const std::filesystem::path& dir);
  };
  const Case cases[] = {
      {"a link to a file elsewhere",
       [](const std::filesystem::path& d) {
         std::filesystem::create_symlink(d / "elsewhere/victim", d / "VELMORA.CFG.tmp");
       }},
      {"a hard link to a file elsewhere",
       [](const std::filesystem::path& d) {
         std::filesystem::create_hard_link(d / "elsewhere/victim", d / "VELMORA.CFG.tmp");
       }},
      {"a pipe",
       [](const std::filesystem::path& d) {
         ASSERT_EQ(::mkfifo((d / "VELMORA.CFG.tmp").c_str(), 0644), 0);
       }},
      {"a link to the file itself",
       [](const std::filesystem::path& d) {
         std::filesystem::create_symlink("VELMORA.CFG", d / "VELMORA.CFG.tmp");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::create_directory(dir_ / "elsewhere");
    WriteFile("elsewhere/victim", "untouched");
    WriteFile("VELMORA.CFG", "old settings");
    c.plant(dir_);
    const auto planted = Stat("VELMORA.CFG.tmp", false);
    std::string reason;
    ASSERT_TRUE(SaveFile("VELMORA.CFG", "new settings", reason)) << reason;
    EXPECT_FALSE(std::filesystem::is_symlink(dir_ / "VELMORA.CFG"));
    EXPECT_EQ(ReadFile("VELMORA.CFG"), "new settings");
    EXPECT_EQ(ReadFile("elsewhere/victim"), "untouched");
    EXPECT_EQ(Stat("VELMORA.CFG.tmp", false).st_ino, planted.st_ino);
    EXPECT_EQ(Entries(dir_),
              (std::set<std::string>{"VELMORA.CFG", "VELMORA.CFG.tmp", "elsewhere"}));
    std::filesystem::remove_all(dir_ / "elsewhere");
    std::filesystem::remove(dir_ / "VELMORA.CFG.tmp");
  }
}

TEST_F(FilesTest, ASaveThatFailsHalfWayLeavesTheFileAndNoTemporary) {
  // A file size limit makes the write fail after the temporary exists; the
  // old file must neither be touched nor rewritten in place.
  WriteFile("BIG.CFG", "old");
  struct sigaction ignore {
  }, previous{};
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGXFSZ, &ignore, &previous);
  rlimit limit{}, saved{};
  ::getrlimit(RLIMIT_FSIZE, &saved);
  limit = saved;
  limit.rlim_cur = 16;
  ::setrlimit(RLIMIT_FSIZE, &limit);
  std::string reason;
  const bool ok = SaveFile("BIG.CFG", std::string(100, 'x'), reason);
  ::setrlimit(RLIMIT_FSIZE, &saved);
  ::sigaction(SIGXFSZ, &previous, nullptr);
  EXPECT_FALSE(ok);
  EXPECT_EQ(reason, "BIG.CFG: File too large");
  EXPECT_EQ(ReadFile("BIG.CFG"), "old");
  EXPECT_EQ(Entries(dir_), std::set<std::string>{"BIG.CFG"});
}

TEST_F(FilesTest, LeftoversOfAKilledSaveAreRemovedAndNothingElse) {
  const std::string leftover = std::string(".VELMORA.CFG") + kSaveTemporaryMarker + "Ab3dE5g7";
  const std::string keep[] = {
      "VELMORA.CFG",
      "VELMORA.CFG.tmp",
      std::string(".VELMORA.CFG") + kSaveTemporaryMarker + "short",
      std::string(".VELMORA.CFG") + kSaveTemporaryMarker + "Ab3dE5g7.bak",
      std::string(".OTHER.CFG") + kSaveTemporaryMarker + "Ab3dE5g7",
  };
  for (const std::string& name : keep) WriteFile(name, "mine");
  WriteFile(leftover, "half a save");
  RemoveSaveLeftovers("VELMORA.CFG");
  EXPECT_EQ(Entries(dir_), std::set<std::string>(std::begin(keep), std::end(keep)));
}

TEST_F(FilesTest, ReadingAFileStartStopsAtTheLimit) {
  WriteFile("LONG.TXT", std::string(70000, 'a') + "end");
  EXPECT_EQ(ReadFileStart("LONG.TXT", 65536).value_or("").size(), 65536u);
  EXPECT_EQ(ReadFileStart("LONG.TXT", 100000).value_or("").size(), 70003u);
  EXPECT_FALSE(ReadFileStart("NONE.TXT", 10));
}

// An installed program running in the user's own directory: what a lookup
// finds, where a save goes.
class FallbackTest : public FilesTest {
 protected:
  void SetUp() override {
    FilesTest::SetUp();
    std::filesystem::create_directory(dir_ / "shipped");
    // As the program sets it: the installed directory with its final "/".
    SetFallbackDirectories({(dir_ / "empty").string(), (dir_ / "shipped").string() + "/"});
  }
  void TearDown() override {
    SetFallbackDirectories({});  // a setting of the whole process
    FilesTest::TearDown();
  }
};

TEST_F(FallbackTest, NamesThatMissHereAreReadFromTheInstalledFiles) {
  WriteFile("shipped/TECH.QST", "shipped");
  WriteFile("shipped/NOVICE.QST", "shipped");
  WriteFile("NOVICE.QST", "the user's");
  WriteFile("shipped/GENERAL.QST", "shipped");
  std::filesystem::create_symlink("nowhere", dir_ / "GENERAL.QST");
  std::filesystem::create_directories(dir_ / "shipped/docs");
  WriteFile("shipped/docs/ACDC.CHP", "shipped");
  WriteFile("shipped/AMPS.CHP", "shipped");
  struct Case {
    const char* name;
    std::optional<std::string> content;
  };
  const Case cases[] = {
      {"TECH.QST", "shipped"},
      {"tech.qst", "shipped"},  // without regard to case there too
      {"NOVICE.QST", "the user's"},
      {"GENERAL.QST", std::nullopt},  // what stands here hides the shipped file, even broken
      {"DOCS\\ACDC.CHP", "shipped"},
      {"TECH2.QST", std::nullopt},
      {"/nowhere/AMPS.CHP", std::nullopt},  // an absolute name means that place alone
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FileExists(c.name), c.content.has_value());
    EXPECT_EQ(ReadWholeFile(c.name), c.content);
    TextFileReader reader;
    EXPECT_EQ(OpenTextFile(reader, c.name), c.content.has_value());
    CloseTextFile(reader);
  }
  EXPECT_TRUE(PathExists("GENERAL.QST"));
  EXPECT_EQ(ResolvePath("TECH.QST"), (dir_ / "shipped/TECH.QST").string());
}

TEST_F(FallbackTest, SavesLandHereAndNeverInTheInstalledFiles) {
  WriteFile("shipped/VELMORA.CFG", "shipped");
  std::string reason;
  ASSERT_TRUE(SaveFile("VELMORA.CFG", "mine", reason)) << reason;
  EXPECT_EQ(ReadFile("VELMORA.CFG"), "mine");
  EXPECT_EQ(ReadFile("shipped/VELMORA.CFG"), "shipped");
  const std::string leftover = std::string(".VELMORA.CFG") + kSaveTemporaryMarker + "Ab3dE5g7";
  WriteFile("shipped/" + leftover, "not ours to remove");
  RemoveSaveLeftovers("OTHER.CFG");
  RemoveSaveLeftovers("VELMORA.CFG");
  EXPECT_TRUE(std::filesystem::exists(dir_ / "shipped" / leftover));
}

TEST_F(FilesTest, PrivateDirectoriesAreMadeWithTheirParents) {
  std::string reason;
  const std::string deep = (dir_ / "home/.local/share/velmora").string();
  ASSERT_TRUE(MakePrivateDirectories(deep, reason)) << reason;
  EXPECT_EQ(Mode("home/.local"), 0700u);
  EXPECT_EQ(Mode("home/.local/share/velmora"), 0700u);
  ::chmod(deep.c_str(), 0750);
  EXPECT_TRUE(MakePrivateDirectories(deep + "/", reason)) << reason;
  EXPECT_EQ(Mode("home/.local/share/velmora"), 0750u);  // the user's choice stays

  WriteFile("plain", "a file");
  EXPECT_FALSE(MakePrivateDirectories((dir_ / "plain").string(), reason));
  EXPECT_EQ(reason, (dir_ / "plain").string() + " is not a directory");
  EXPECT_FALSE(MakePrivateDirectories((dir_ / "plain/velmora").string(), reason));
  EXPECT_EQ(reason, (dir_ / "plain/velmora").string() + ": Not a directory");
}

}  // namespace
}  // namespace velmora
