#include "shell/work_place.h"

#include <gtest/gtest.h>

#include <string>

#include "support/test_app.h"

namespace velmora {
namespace {

TEST(WorkPlace, TheUsersDirectoryFollowsXdgThenHome) {
  struct Case {
    const char* xdg;
    const char* home;
    const char* dir;
  };
  const Case cases[] = {
      {nullptr, "/home/jo", "/home/jo/.local/share/velmora"},
      {"", "/home/jo/", "/home/jo/.local/share/velmora"},
      {"/data/jo/", "/home/jo", "/data/jo/velmora"},
      {"relative/data", "/home/jo", "/home/jo/.local/share/velmora"},  // only absolute counts
      {"/", nullptr, "/velmora"},
      {nullptr, nullptr, ""},
      {nullptr, "jo", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.xdg ? c.xdg : "(unset)") + " " + (c.home ? c.home : "(unset)"));
    EXPECT_EQ(PerUserDirectory(c.xdg, c.home), c.dir);
  }
}

TEST(WorkPlace, TheInstalledDataIsFoundFromTheExecutable) {
  struct Case {
    const char* exe;
    const char* binToData;
    const char* data;
  };
  const Case cases[] = {
      {"/usr/bin/velmora", "../share/velmora", "/usr/share/velmora/"},
      {"/tmp/root/usr/local/bin/velmora", "../share/velmora", "/tmp/root/usr/local/share/velmora/"},
      {"/opt/v/bin/tools/velmora", "../../share/velmora", "/opt/v/share/velmora/"},
      {"/velmora", "../share/velmora", "/share/velmora/"},
      {"/usr/bin/velmora", "/srv/velmora", "/srv/velmora/"},  // an absolute data directory
      {"", "../share/velmora", ""},
      {"velmora", "../share/velmora", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.exe);
    EXPECT_EQ(InstalledDataDirectory(c.exe, c.binToData), c.data);
  }
}

class WorkPlaceDir : public testing::TempDirTest {};

TEST_F(WorkPlaceDir, TheProgramsFilesAreTheSettingsOrAnythingTheMenusOpen) {
  struct Case {
    const char* file;
    bool holds;
  };
  const Case cases[] = {
      {nullptr, false},    {"VELMORA.CFG", true}, {"velmora.cfg", true}, {"acdc.chp", true},
      {"TECH2.QST", true}, {"VELMORA.HLP", true}, {"VELMORA.DB", false}, {"NOTES.TXT", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file ? c.file : "(empty)");
    const std::filesystem::path here = dir_ / "case";
    std::filesystem::create_directory(here);
    if (c.file) std::ofstream(here / c.file) << "x";
    EXPECT_EQ(HoldsProgramFiles(here.string()), c.holds);
    std::filesystem::remove_all(here);
  }
  // A document that is a folder is not a document; settings that cannot be
  // read still are the user's settings.
  std::filesystem::create_directory(dir_ / "ACDC.CHP");
  EXPECT_FALSE(HoldsProgramFiles(dir_.string()));
  std::filesystem::create_symlink("nowhere", dir_ / "VELMORA.CFG");
  EXPECT_TRUE(HoldsProgramFiles(dir_.string()));
}

}  // namespace
}  // namespace velmora
