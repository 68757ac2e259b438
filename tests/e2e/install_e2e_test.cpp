// The installed program: the build installed into a scratch DESTDIR with
// the real install rules, then run as a user would, from a directory that
// holds none of its files, with a fresh home; and the command line, where
// no screen is opened at all.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "e2e/pty_harness.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using e2e::PtyTerminal;
namespace keys = e2e::keys;

std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void Spit(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

fs::path MakeTempDir(const char* what) {
  std::string pattern = std::string("/tmp/velmora-") + what + "-XXXXXX";
  const char* made = ::mkdtemp(pattern.data());
  return made ? fs::path(made) : fs::path();
}

// One install of the built tree under /usr in a scratch root, shared by the
// tests of this file.
class InstalledE2e : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    root_ = MakeTempDir("root");
    const std::string command = "DESTDIR='" + root_.string() +
                                "' '" VELMORA_CMAKE_COMMAND "' --install '" VELMORA_TOOLS_DIR
                                "' --prefix /usr --component velmora > '" +
                                root_.string() + "/install.log' 2>&1";
    installed_ = std::system(command.c_str()) == 0;
  }
  static void TearDownTestSuite() {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  void SetUp() override {
    ASSERT_TRUE(installed_) << Slurp(root_ / "install.log");
    scratch_ = MakeTempDir("user");
    home_ = scratch_ / "home";
    start_ = scratch_ / "start";
    fs::create_directories(home_);
    fs::create_directories(start_);
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(scratch_, ignored);
  }

  static fs::path Program() { return root_ / "usr/bin/velmora"; }
  static fs::path Shipped() { return root_ / "usr/share/velmora"; }
  fs::path Own() const { return home_ / ".local/share/velmora"; }

  // The installed program as the user starts it: a fresh HOME, no
  // XDG_DATA_HOME, from the start directory unless told otherwise.
  e2e::TerminalOptions Options(const fs::path& from = {}) const {
    e2e::TerminalOptions options;
    options.binary = Program().string();
    options.workDir = (from.empty() ? start_ : from).string();
    options.env = {"HOME=" + home_.string(), "XDG_DATA_HOME"};
    return options;
  }

  static inline fs::path root_;
  static inline bool installed_ = false;
  fs::path scratch_, home_, start_;
};

void OpenFirstChapter(PtyTerminal& term) {
  ASSERT_TRUE(term.WaitForText("MAIN MENU")) << term.ScreenText();
  ASSERT_TRUE(term.WaitForQuiet());
  term.Send(keys::kRight);
  term.Send(keys::kEnter);
  ASSERT_TRUE(term.WaitForText("AC/DC THEORY")) << term.ScreenText();
  ASSERT_TRUE(term.WaitForQuiet());
  term.Send(keys::kEnter);
  ASSERT_TRUE(term.WaitForRowText(4, "[ VELMORA Chapter 1 ]")) << term.ScreenText();
}

void LeaveViewerAndQuit(PtyTerminal& term) {
  term.Send(keys::kEsc);
  ASSERT_TRUE(term.WaitForRowText(25, "VELMORA Version")) << term.ScreenText();
  ASSERT_TRUE(term.WaitForQuiet());
  EXPECT_TRUE(e2e::QuitFromMainMenu(term));
}

std::vector<std::string> Entries(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename());
  return names;
}

TEST_F(InstalledE2e, ReadsTheInstalledChapterAndKeepsItsFilesInTheUsersDirectory) {
  const std::string firstLine = Slurp(Shipped() / "ACDC.CHP").substr(0, 28);
  ASSERT_EQ(firstLine, "CHAPTER 1 - AC AND DC THEORY");
  {
    PtyTerminal term(Options());
    ASSERT_TRUE(term.Start());
    ASSERT_NO_FATAL_FAILURE(OpenFirstChapter(term));
    ASSERT_TRUE(term.WaitForRowText(5, firstLine)) << term.ScreenText();
    ASSERT_NO_FATAL_FAILURE(LeaveViewerAndQuit(term));
  }
  EXPECT_TRUE(Entries(start_).empty());
  struct stat st {};
  ASSERT_EQ(::stat(Own().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0700u);
  // The prefix names the installed documents, found from the executable.
  const std::string config = Slurp(Own() / "VELMORA.CFG");
  EXPECT_EQ(config.substr(0, config.find(',')), "\"" + Shipped().string() + "/\"") << config;

  // The user's own prefix is kept as written; an empty one finds the
  // documents through the fallback, as the banks are found.
  const std::string mine = "\"\"" + config.substr(config.find(','));
  Spit(Own() / "VELMORA.CFG", mine);
  {
    PtyTerminal term(Options());
    ASSERT_TRUE(term.Start());
    ASSERT_NO_FATAL_FAILURE(OpenFirstChapter(term));
    ASSERT_TRUE(term.WaitForRowText(5, firstLine)) << term.ScreenText();
    ASSERT_NO_FATAL_FAILURE(LeaveViewerAndQuit(term));
  }
  EXPECT_EQ(Slurp(Own() / "VELMORA.CFG"), mine);
  EXPECT_TRUE(Entries(start_).empty());
}

TEST_F(InstalledE2e, ABankInTheUsersDirectoryComesBeforeTheInstalledOne) {
  const std::string ownBank =
      "!1. Whose bank is this one?\r\nA. the user's\r\nB. the installed one\r\n"
      "#Answer:A\r\n@OWN-1\r\n";
  struct Case {
    const char* what;
    bool ownCopy;
    bool startInOwnDir;
    const char* question;
  };
  const Case cases[] = {
      {"the installed bank", false, false, "Which amateur operator"},
      {"the user's copy", true, false, "Whose bank is this one?"},
      {"started in the user's directory itself", false, true, "Which amateur operator"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(home_);
    fs::create_directories(Own());
    if (c.ownCopy) Spit(Own() / "NOVICE.QST", ownBank);
    PtyTerminal term(Options(c.startInOwnDir ? Own() : start_));
    ASSERT_TRUE(term.Start());
    ASSERT_TRUE(term.WaitForText("MAIN MENU"));
    ASSERT_TRUE(term.WaitForQuiet());
    for (int i = 0; i < 5; ++i) term.Send(keys::kRight);  // Testing
    term.Send(keys::kEnter);
    ASSERT_TRUE(term.WaitForText("NOVICE     - Part 1")) << term.ScreenText();
    term.Send(keys::kEnter);
    ASSERT_TRUE(term.WaitForText(c.question)) << term.ScreenText();
    ASSERT_TRUE(term.WaitForText("Enter Answer"));
    term.Send("Q");
    ASSERT_TRUE(term.WaitForRowText(1, " MAIN MENU:")) << term.ScreenText();
    ASSERT_TRUE(term.WaitForQuiet());
    EXPECT_TRUE(e2e::QuitFromMainMenu(term));
    EXPECT_TRUE(fs::exists(Own() / "VELMORA.CFG"));
    EXPECT_TRUE(Entries(start_).empty());
  }
}

TEST_F(InstalledE2e, StartedWhereTheProgramsFilesAreItWorksThere) {
  Spit(start_ / "VELMORA.HLP", "A help file of the user's.\r\n");
  PtyTerminal term(Options());
  ASSERT_TRUE(term.Start());
  ASSERT_TRUE(term.WaitForText("MAIN MENU"));
  ASSERT_TRUE(term.WaitForQuiet());
  EXPECT_TRUE(e2e::QuitFromMainMenu(term));
  EXPECT_EQ(Slurp(start_ / "VELMORA.CFG").substr(0, 3), "\"\",");
  EXPECT_FALSE(fs::exists(home_ / ".local"));
}

TEST_F(InstalledE2e, TheUsersDirectoryComesFromTheEnvironment) {
  Spit(scratch_ / "plain", "a file where a directory should be");
  struct Case {
    const char* what;
    std::vector<std::string> env;
    fs::path settings;    // where VELMORA.CFG lands; empty: the program cannot start
    std::string message;  // on the terminal once it is given back
  };
  const Case cases[] = {
      {"XDG_DATA_HOME",
       {"XDG_DATA_HOME=" + (scratch_ / "xdg").string()},
       scratch_ / "xdg/velmora/VELMORA.CFG",
       ""},
      {"a relative XDG_DATA_HOME", {"XDG_DATA_HOME=xdg"}, Own() / "VELMORA.CFG", ""},
      {"a HOME that is a file",
       {"HOME=" + (scratch_ / "plain").string()},
       {},
       "velmora: " + (scratch_ / "plain/.local").string() + ": Not a directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    e2e::TerminalOptions options = Options();
    options.env.insert(options.env.end(), c.env.begin(), c.env.end());
    PtyTerminal term(options);
    ASSERT_TRUE(term.Start());
    if (c.settings.empty()) {
      const e2e::ExitResult result = term.WaitExit();
      EXPECT_TRUE(result.exited);
      EXPECT_EQ(result.code, 1);
      EXPECT_FALSE(term.AltScreen());  // the terminal is given back first
      EXPECT_NE(term.ScreenText().find(c.message), std::string::npos) << term.ScreenText();
    } else {
      ASSERT_TRUE(term.WaitForText("MAIN MENU")) << term.ScreenText();
      ASSERT_TRUE(term.WaitForQuiet());
      EXPECT_TRUE(e2e::QuitFromMainMenu(term));
      EXPECT_TRUE(fs::exists(c.settings));
    }
    EXPECT_TRUE(Entries(start_).empty());
  }
}

// The program as built, not installed, has no data directory to name: a
// prefix written now would outlive the run.
TEST(BuildTreeE2e, APerUserRunOfTheBuiltProgramNamesNoDataDirectory) {
  PtyTerminal term;  // HOME is the start directory
  ASSERT_TRUE(term.Start());
  ASSERT_TRUE(term.WaitForText("MAIN MENU")) << term.ScreenText();
  ASSERT_TRUE(term.WaitForQuiet());
  EXPECT_TRUE(e2e::QuitFromMainMenu(term));
  EXPECT_EQ(Entries(term.Dir()), std::vector<std::string>{".local"});
  EXPECT_EQ(Slurp(fs::path(term.Dir()) / ".local/share/velmora/VELMORA.CFG").substr(0, 3), "\"\",");
}

// What the uninstall rule does with the manifest of an install: every file
// goes, and the program's own folders with them.
TEST(UninstallE2e, RemovesEveryInstalledFile) {
  const fs::path root = MakeTempDir("root");
  struct Cleanup {
    fs::path root;
    ~Cleanup() {
      std::error_code ignored;
      fs::remove_all(root, ignored);
      fs::remove(root.string() + ".log", ignored);
    }
  } cleanup{root};
  const std::string env = "DESTDIR='" + root.string() + "' ";
  const std::string log = " > '" + root.string() + ".log' 2>&1";
  ASSERT_EQ(std::system((env +
                         "'" VELMORA_CMAKE_COMMAND "' --install '" VELMORA_TOOLS_DIR
                         "' --prefix /usr/local --component velmora" +
                         log)
                            .c_str()),
            0);
  ASSERT_TRUE(fs::exists(root / "usr/local/bin/velmora"));
  ASSERT_TRUE(fs::exists(root / "usr/local/share/man/man1/velmora.1.gz"));
  ASSERT_EQ(std::system((env +
                         "'" VELMORA_CMAKE_COMMAND "' -DMANIFEST='" VELMORA_TOOLS_DIR
                         "/install_manifest_velmora.txt' -P '" VELMORA_SOURCE_DIR
                         "/cmake/uninstall.cmake'" +
                         log)
                            .c_str()),
            0);
  std::vector<std::string> left;
  for (const auto& entry : fs::recursive_directory_iterator(root))
    if (!entry.is_directory() || entry.path().filename() == "velmora")
      left.push_back(entry.path().string());
  EXPECT_TRUE(left.empty()) << left.front();
}

// --- the command line, with the program built with the tests

struct Captured {
  int code = -1;
  std::string out, err;
};

// Runs the program with the arguments; its standard input is /dev/null, or
// a terminal when stdinTty. Its output and errors go into pipes.
Captured RunProgram(const std::vector<std::string>& args, bool stdinTty, const fs::path& home) {
  Captured result;
  int out[2], err[2];
  if (::pipe(out) != 0 || ::pipe(err) != 0) return result;
  int master = -1, slave = -1;
  if (stdinTty && ::openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) return result;
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int in = stdinTty ? slave : ::open("/dev/null", O_RDONLY);
    ::dup2(in, 0);
    ::dup2(out[1], 1);
    ::dup2(err[1], 2);
    if (::chdir(home.c_str()) != 0) _exit(126);
    ::setenv("HOME", home.c_str(), 1);
    ::unsetenv("XDG_DATA_HOME");
    std::vector<char*> argv{const_cast<char*>(VELMORA_BINARY)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(VELMORA_BINARY, argv.data());
    _exit(127);
  }
  ::close(out[1]);
  ::close(err[1]);
  if (slave >= 0) ::close(slave);
  auto drain = [](int fd) {
    std::string text;
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, n);
    ::close(fd);
    return text;
  };
  result.out = drain(out[0]);
  result.err = drain(err[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (master >= 0) ::close(master);
  result.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

TEST(CommandLineE2e, AnswersWithoutOpeningTheScreen) {
  struct Case {
    std::vector<std::string> args;
    bool stdinTty;
    int code;
    std::string out;  // the start of standard output
    std::string err;  // the whole of standard error
  };
  const Case cases[] = {
      {{"--version"}, false, 0, "velmora 2.3\n", ""},
      {{"--help"}, true, 0, "usage: velmora [--help | --version]\n", ""},
      {{"-h", "--version"}, false, 0, "usage: velmora", ""},
      {{"--colour"}, true, 2, "", "velmora: unknown option '--colour' (try velmora --help)\n"},
      {{"--version", "TECH.QST"},
       false,
       2,
       "",
       "velmora: unexpected argument 'TECH.QST' (try velmora --help)\n"},
      {{}, false, 1, "", "velmora: standard input and output must be a terminal\n"},
      // Standard output into a pipe while the input is a terminal.
      {{}, true, 1, "", "velmora: standard input and output must be a terminal\n"},
  };
  for (const Case& c : cases) {
    std::string what;
    for (const std::string& a : c.args) what += a + " ";
    SCOPED_TRACE(what + (c.stdinTty ? "(stdin a terminal)" : "(stdin /dev/null)"));
    const fs::path home = MakeTempDir("cli");
    const Captured got = RunProgram(c.args, c.stdinTty, home);
    EXPECT_EQ(got.code, c.code);
    EXPECT_EQ(got.out.substr(0, c.out.size()), c.out);
    if (c.out.empty()) {
      EXPECT_EQ(got.out, "");
    }
    EXPECT_EQ(got.err, c.err);
    // Nothing is made or written when the screen never opens.
    EXPECT_TRUE(Entries(home).empty());
    fs::remove_all(home);
  }
}

}  // namespace
}  // namespace velmora
