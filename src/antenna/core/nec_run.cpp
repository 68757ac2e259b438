#include "antenna/core/nec_run.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/files.h"

namespace velmora {

namespace {

std::string TemporaryOutputPath() {
  const char* dir = std::getenv("TMPDIR");
  std::string pattern = std::string(dir && *dir ? dir : "/tmp") + "/velmora-nec-XXXXXX";
  const int fd = ::mkstemp(pattern.data());
  if (fd < 0) return {};
  ::close(fd);
  return pattern;
}

// Waits for the child until the time is up; true with its status when it
// ended. Blocks on a process descriptor where the kernel has them, so the
// wait costs no CPU.
bool WaitFor(pid_t pid, int timeoutMs, int& status) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
#ifdef SYS_pidfd_open
  const int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
#else
  const int pidfd = -1;
#endif
  for (;;) {
    const pid_t done = ::waitpid(pid, &status, WNOHANG);
    if (done == pid) break;
    if (done < 0 && errno != EINTR) {
      status = -1;
      break;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                          deadline - std::chrono::steady_clock::now())
                          .count();
    if (left <= 0) {
      if (pidfd >= 0) ::close(pidfd);
      return false;
    }
    if (pidfd >= 0) {
      pollfd p{pidfd, POLLIN, 0};
      ::poll(&p, 1, static_cast<int>(left));
    } else {
      const timespec nap{0, 2'000'000};
      ::nanosleep(&nap, nullptr);
    }
  }
  if (pidfd >= 0) ::close(pidfd);
  return true;
}

}  // namespace

std::string FindProgram(const std::string& program) {
  if (program.find('/') != std::string::npos)
    return ::access(program.c_str(), X_OK) == 0 ? program : std::string();
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "";
  std::size_t start = 0;
  while (start <= dirs.size()) {
    std::size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    std::string dir = dirs.substr(start, end - start);
    if (dir.empty()) dir = ".";
    const std::string candidate = dir + "/" + program;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return {};
}

NecRun RunNec(const std::string& deckPath, const NecRunOptions& options) {
  NecRun run;
  const std::string program = FindProgram(options.program);
  if (program.empty()) {
    run.status = NecStatus::kMissing;
    run.notice = "NEC-2 analysis needs " + options.program +
                 ", which is not installed (Debian package nec2c).";
    return run;
  }
  const std::string outputPath = TemporaryOutputPath();
  if (outputPath.empty()) {
    run.notice = std::string("NEC-2 analysis failed: no temporary file: ") + std::strerror(errno);
    return run;
  }
  const std::string name = options.program;
  const char* argv[] = {name.c_str(), "-i", deckPath.c_str(), "-o", outputPath.c_str(), nullptr};
  const pid_t pid = ::fork();
  if (pid < 0) {
    run.notice = std::string("NEC-2 analysis failed: cannot start nec2c: ") + std::strerror(errno);
    ::unlink(outputPath.c_str());
    return run;
  }
  if (pid == 0) {
    // Nothing of the child's reaches the screen.
    const int null = ::open("/dev/null", O_RDWR);
    if (null >= 0) {
      ::dup2(null, 0);
      ::dup2(null, 1);
      ::dup2(null, 2);
    }
    ::execv(program.c_str(), const_cast<char* const*>(argv));
    ::_exit(127);
  }
  int status = 0;
  if (!WaitFor(pid, options.timeoutMs, status)) {
    ::kill(pid, SIGKILL);
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    ::unlink(outputPath.c_str());
    run.status = NecStatus::kTimedOut;
    char limit[32];
    std::snprintf(limit, sizeof limit, "%g", options.timeoutMs / 1000.0);
    run.notice =
        std::string("NEC-2 analysis stopped: nec2c took longer than ") + limit + " seconds.";
    return run;
  }
  std::optional<std::string> text = ReadWholeFile(outputPath);
  ::unlink(outputPath.c_str());
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    run.notice = WIFEXITED(status) ? "NEC-2 analysis failed: nec2c ended with status " +
                                         std::to_string(WEXITSTATUS(status)) + "."
                                   : "NEC-2 analysis failed: nec2c was stopped by a signal.";
    return run;
  }
  if (!text || text->empty()) {
    run.notice = "NEC-2 analysis failed: nec2c left no output.";
    return run;
  }
  run.status = NecStatus::kOk;
  run.output = std::move(*text);
  return run;
}

NecReport AnalyzeWithNec(const NecModel& model, const std::string& deckPath,
                         const NecRunOptions& options) {
  NecReport report;
  if (FindProgram(options.program).empty()) {
    // Nothing is written when there is nothing to run it.
    report.notice = RunNec(deckPath, options).notice;
    return report;
  }
  std::string reason;
  if (!WriteNecDeck(deckPath, model, reason)) {
    report.notice = "NEC-2 analysis failed: cannot write " + deckPath + ": " + reason;
    return report;
  }
  const NecRun run = RunNec(deckPath, options);
  if (run.status != NecStatus::kOk) {
    report.notice = run.notice;
    return report;
  }
  NecOutput output;
  if (!ParseNecOutput(run.output, output, reason) ||
      !AnalyzeNecOutput(model, output, report.analysis, reason)) {
    report.notice = "NEC-2 analysis failed: " + reason + ".";
    return report;
  }
  report.ok = true;
  return report;
}

}  // namespace velmora
