// Measures the program on a pseudo-terminal the way a user runs it: the
// time to the first full frame, the bytes of that frame, of one highlight
// move and of one clock second, the CPU the idle main menu uses, and the
// peak resident memory.
//
//   term_measure PROGRAM [--only startup|frame|move|clock|idle|memory] [--history ROWS]
//
// --history puts a VELMORA.DB of that many answers in the program's
// directory first, so the start-up is measured with a history to open.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "study/core/history_db.h"

namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point t) {
  return std::chrono::duration<double>(Clock::now() - t).count();
}

struct Program {
  pid_t pid = -1;
  int master = -1;
  std::string dir;
  std::string output;
  Clock::time_point started;

  bool Start(const std::string& binary, int historyRows) {
    char pattern[] = "/tmp/velmora-measure-XXXXXX";
    if (!mkdtemp(pattern)) return false;
    dir = pattern;
    if (historyRows > 0 && !WriteHistory(historyRows)) return false;
    // Its pages reach the disk first, so that their write-back does not
    // fall into the measurement.
    if (historyRows > 0) {
      ::sync();
      ::sleep(1);
    }
    // An existing configuration, so the first frame is the main screen.
    std::ofstream(dir + "/VELMORA.CFG", std::ios::binary)
        << "\"\",\"\",\"Super Ham\",15,1\r\n\"EGA\",\"LPT1:\",\"NOVICE\"\r\n"
           "\"1\",\"{reserved}\",\"{reserved}\",\"{reserved}\"\r\n";
    winsize ws{};
    ws.ws_row = 25, ws.ws_col = 80;
    started = Clock::now();
    pid = forkpty(&master, nullptr, nullptr, &ws);
    if (pid < 0) return false;
    if (pid == 0) {
      if (chdir(dir.c_str()) != 0) _exit(126);
      setenv("TERM", "xterm-256color", 1);
      setenv("COLORTERM", "truecolor", 1);
      setenv("VELMORA_AUDIO", "none", 1);
      execl(binary.c_str(), binary.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    fcntl(master, F_SETFL, O_NONBLOCK);
    return true;
  }

  // A history of answers by the configuration's operator, one a minute.
  bool WriteHistory(int rows) const {
    velmora::HistoryOpenResult open = velmora::OpenHistory(dir + "/VELMORA.DB");
    velmora::AnswerRow row;
    row.chosen = "A";
    row.operatorName = "Super Ham";
    row.mode = velmora::AnswerMode::Study;
    row.element = 2;
    row.at = std::chrono::sys_days{std::chrono::year{2024} / 6 / 1};
    for (int i = 0; i < rows; ++i) {
      row.question = "T" + std::to_string(i % 10) + static_cast<char>('A' + i % 6) + "0" +
                     std::to_string(i % 7 + 1);
      row.correct = i % 4 != 0;
      row.at += std::chrono::minutes{1};
      row.session = i / 50 + 1;
      if (!velmora::RecordAnswer(open.db, row)) return false;
    }
    return true;
  }

  // Reads until nothing has come for quietMs (or maxMs passed); gives the
  // bytes of that stretch.
  std::string Burst(int quietMs, int maxMs) {
    std::string got;
    const auto end = Clock::now() + std::chrono::milliseconds(maxMs);
    pollfd fd{master, POLLIN, 0};
    while (Clock::now() < end) {
      if (poll(&fd, 1, quietMs) <= 0) break;
      char buffer[8192];
      const ssize_t n = read(master, buffer, sizeof buffer);
      if (n <= 0) break;
      got.append(buffer, static_cast<std::size_t>(n));
    }
    output += got;
    return got;
  }

  // Waits until the output holds text; false after maxMs.
  bool WaitFor(const std::string& text, int maxMs) {
    const auto end = Clock::now() + std::chrono::milliseconds(maxMs);
    pollfd fd{master, POLLIN, 0};
    while (output.find(text) == std::string::npos) {
      if (Clock::now() >= end) return false;
      if (poll(&fd, 1, 5) <= 0) continue;
      char buffer[8192];
      const ssize_t n = read(master, buffer, sizeof buffer);
      if (n > 0) output.append(buffer, static_cast<std::size_t>(n));
    }
    return true;
  }

  void Send(const std::string& bytes) {
    if (write(master, bytes.data(), bytes.size()) < 0) std::perror("write");
  }

  // utime + stime in seconds.
  double CpuSeconds() const {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), {});
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string f;
    long long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && fields >> f; ++i) {
      if (i == 14) utime = std::stoll(f);
      if (i == 15) stime = std::stoll(f);
    }
    return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
  }

  long PeakKb() const {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line))
      if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return -1;
  }

  int Quit(int titlesRight) {
    // Back to Files, open it, QUIT.
    for (int i = 0; i < titlesRight; ++i) {
      Send("\x1b[D");
      Burst(50, 500);
    }
    Send("\r");
    Burst(100, 1000);
    Send("\x1b[B");
    Burst(100, 1000);
    Send("\r");
    int status = 0;
    // The program gives the terminal back before it closes its history,
    // which on a busy disk can take a while: the wait is counted in time,
    // not in reads, which end at once on a terminal let go.
    const auto end = Clock::now() + std::chrono::seconds(10);
    while (Clock::now() < end) {
      if (Burst(10, 10).empty()) usleep(10'000);
      if (waitpid(pid, &status, WNOHANG) == pid)
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return -1;
  }

  ~Program() {
    if (master >= 0) close(master);
    std::error_code ignored;
    if (!dir.empty()) std::filesystem::remove_all(dir, ignored);
  }
};

// The clock's bursts come once a second; this waits for the next one.
std::string NextClockBurst(Program& p) {
  for (int i = 0; i < 30; ++i) {
    const std::string b = p.Burst(1100, 1100);
    if (!b.empty()) {
      p.Burst(20, 100);
      return b;
    }
  }
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr,
                 "usage: %s PROGRAM [--only startup|frame|move|clock|idle|memory] "
                 "[--history ROWS]\n",
                 argv[0]);
    return 2;
  }
  // The program starts in a directory of its own: the path must not be relative.
  std::error_code ec;
  const std::string binary = std::filesystem::absolute(argv[1], ec).string();
  std::string only;
  int historyRows = 0;
  for (int i = 2; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--only") == 0) only = argv[i + 1];
    if (std::strcmp(argv[i], "--history") == 0) historyRows = std::atoi(argv[i + 1]);
  }
  auto wanted = [&](const char* name) { return only.empty() || only == name; };
  auto again = [&](const char* name) {
    return std::string(argv[0]) + " " + binary + " --only " + name +
           (historyRows > 0 ? " --history " + std::to_string(historyRows) : "");
  };

  Program p;
  if (!p.Start(binary, historyRows)) {
    std::perror("start");
    return 1;
  }
  const char* kBannerEnd = "Publishing";
  if (!p.WaitFor(kBannerEnd, 5000)) {
    std::fprintf(stderr, "the main screen did not appear (%zu bytes came)\n", p.output.size());
    return 1;
  }
  const double firstFrame = Since(p.started);
  // The menu bar comes once the history is open; keys before it are not
  // taken.
  p.WaitFor("MAIN MENU", 5000);
  p.Burst(30, 300);
  // The frame starts where the screen is cleared for the full paint.
  const std::size_t frameStart = p.output.find("\x1b[0m\x1b[2J");
  const std::size_t frameBytes =
      frameStart == std::string::npos ? p.output.size() : p.output.size() - frameStart;
  bool ok = true;
  int titlesRight = 0;
  if (wanted("startup"))
    std::printf("time to the first full frame: %.1f ms (goal < 30 ms)\n  reproduce: %s\n",
                firstFrame * 1000, again("startup").c_str());
  if (wanted("frame"))
    std::printf(
        "bytes of the full main screen: %zu (the set-up sequence before it: %zu)\n"
        "  reproduce: %s\n",
        frameBytes, frameStart == std::string::npos ? 0 : frameStart, again("frame").c_str());

  if (wanted("move")) {
    std::size_t worst = 0;
    for (int i = 0; i < 3; ++i) {
      NextClockBurst(p);  // right after a clock second, so none falls into the move
      p.Send("\x1b[C");
      ++titlesRight;
      worst = std::max(worst, p.Burst(80, 500).size());
    }
    std::printf(
        "bytes of one highlight move (Right on the bar, worst of 3): %zu (goal < 100)\n"
        "  reproduce: %s\n",
        worst, again("move").c_str());
    ok = ok && worst < 100;
  }
  if (wanted("clock") || wanted("idle")) {
    NextClockBurst(p);
    const double cpuBefore = p.CpuSeconds();
    const auto idleStart = Clock::now();
    std::vector<std::size_t> seconds;
    while (Since(idleStart) < 10.0) {
      const std::string b = p.Burst(200, 1100);
      if (!b.empty()) seconds.push_back(b.size());
    }
    const double idleSeconds = Since(idleStart);
    const double cpu = p.CpuSeconds() - cpuBefore;
    if (wanted("clock")) {
      const std::size_t worst =
          seconds.empty() ? 0 : *std::max_element(seconds.begin(), seconds.end());
      std::printf("bytes of one clock second (worst of %zu): %zu (goal < 100)\n  reproduce: %s\n",
                  seconds.size(), worst, again("clock").c_str());
      ok = ok && worst < 100;
    }
    if (wanted("idle")) {
      std::printf(
          "CPU of the idle main menu: %.2f %% of one core (%.2f s of CPU in %.1f s; goal < 1 %%)\n"
          "  reproduce: %s\n",
          100 * cpu / idleSeconds, cpu, idleSeconds, again("idle").c_str());
      ok = ok && cpu / idleSeconds < 0.01;
    }
  }
  if (wanted("memory")) {
    const long kb = p.PeakKb();
    std::printf("peak resident memory (VmHWM): %.1f MB (goal < 10 MB)\n  reproduce: %s\n",
                kb / 1024.0, again("memory").c_str());
    ok = ok && kb < 10 * 1024;
  }
  std::fflush(stdout);
  const int status = p.Quit(titlesRight);
  if (status != 0) {
    std::fprintf(stderr, "the program did not quit cleanly (status %d)\n", status);
    return 1;
  }
  return ok ? 0 : 1;
}
