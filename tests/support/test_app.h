// What most tests need: a headless platform, the run's App record on it, and
// a fresh temporary working directory that the test runs in.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/app.h"
#include "platform/headless/headless_platform.h"

namespace velmora::testing {

// Runs the test body in a new empty directory, removed afterwards.
class TempDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = std::filesystem::current_path();
    char pattern[] = "/tmp/velmora-test-XXXXXX";
    const char* made = ::mkdtemp(pattern);
    ASSERT_NE(made, nullptr);
    dir_ = made;
    std::filesystem::current_path(dir_);
  }
  void TearDown() override {
    std::filesystem::current_path(previous_);
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  // Writes a file in the test directory, bytes exactly as given.
  void WriteFile(const std::string& name, const std::string& bytes) {
    std::ofstream out(dir_ / name, std::ios::binary);
    out << bytes;
  }
  std::string ReadFile(const std::string& name) {
    std::ifstream in(dir_ / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::filesystem::path dir_;
  std::filesystem::path previous_;
};

// A headless platform and the App on it, in a temporary directory. The App
// starts as the menu dispatch leaves it before an activity: the main screen's
// colors in the configuration (0 on 7), white on black current colors.
// A test that needs a platform of its own (one derived from the headless
// one) names it as PlatformType.
template <typename PlatformType>
class BasicAppTest : public TempDirTest {
 protected:
  BasicAppTest() : app(platform) {
    app.config.fgColor = 0;
    app.config.bgColor = 7;
    app.currentAttr = 0x0F;
    platform.SetBlink(false);
  }
  std::string Row(int row) const { return platform.RowText(row); }
  std::string Text(int row, int col, int length) const { return platform.Text(row, col, length); }
  std::uint8_t AttrAt(int row, int col) const { return platform.Attr(row, col); }

  PlatformType platform;
  App app;
};
using AppTest = BasicAppTest<HeadlessPlatform>;

// A question bank's text: the lines ended by CR LF, as the shipped banks are.
inline std::string BankText(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// Runs f until the script runs out while the program waits; true if it did.
template <typename F>
bool RunUntilScriptEnds(F&& f) {
  try {
    f();
  } catch (const ScriptExhausted&) {
    return true;
  }
  return false;
}

}  // namespace velmora::testing
