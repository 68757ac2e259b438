// Running a built command-line tool as its users do, for the tools' tests.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "support/test_app.h"

namespace velmora::testing {

// Runs the command line through the shell, standard error joined to
// standard output; gives the exit status (-1 when the tool did not exit)
// and fills output.
inline int RunTool(const std::string& commandLine, std::string& output) {
  output.clear();
  FILE* pipe = ::popen((commandLine + " 2>&1").c_str(), "r");
  if (!pipe) return -1;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
  const int status = ::pclose(pipe);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A test of one built tool, run in a temporary directory of its own;
// skipped when the tool is not built.
class ToolTest : public TempDirTest {
 protected:
  explicit ToolTest(const std::string& name) : tool_(VELMORA_BINARY_DIR "/" + name) {}
  void SetUp() override {
    TempDirTest::SetUp();
    if (!std::filesystem::exists(tool_)) GTEST_SKIP() << tool_ << " is not built";
  }
  // Runs the tool; gives its exit status and fills output.
  int Run(const std::string& arguments, std::string& output) {
    return RunTool(tool_ + " " + arguments, output);
  }
  std::string tool_;
};

}  // namespace velmora::testing
