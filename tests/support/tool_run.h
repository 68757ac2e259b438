// Running a built command-line tool as its users do, for the tools' tests.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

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

}  // namespace velmora::testing
