// Measures the code practice's sound from its recordings: the lengths of
// dots, dashes and gaps against their nominal lengths at several speeds, the
// drift over a long run, how soon an arrow key changes the pitch and how
// soon F8 silences the sound.
//
//   morse_measure lengths PROGRAM [SECONDS [WPM...]]  random code from the
//       real program on a pseudo-terminal, recorded with
//       VELMORA_AUDIO=wav:FILE, for SECONDS (default 60) at each speed
//       (default 5, 13, 20 and 50 wpm)
//   morse_measure paris PROGRAM [WORDS [WPM...]]  text code of a file of
//       PARIS words, WORDS (default 12) of them measured at each speed
//       (default 5, 10, 13, 20, 35 and 50 wpm): the speed sent against the
//       speed shown
//   morse_measure latency [KEYS]  random code at 20 wpm in this process,
//       recorded the same way, with KEYS (default 40) Up presses at
//       irregular moments
//   morse_measure quit [RUNS]  random code at 50 wpm in this process, F8 at
//       an irregular moment of each of RUNS (default 20) runs: how long the
//       sound goes on after it
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "app/app.h"
#include "code_measures.h"
#include "morse/core/keying.h"
#include "morse/morse.h"
#include "platform/audio/audio_output.h"
#include "platform/audio/tone_synth.h"
#include "platform/platform.h"
#include "support/sound_analysis.h"

namespace velmora {
namespace {

std::string TempDir() {
  char pattern[] = "/tmp/velmora-morse-XXXXXX";
  const char* made = mkdtemp(pattern);
  return made ? made : "";
}

// ---------------------------------------------------------------------------
// The real program on a pseudo-terminal. Its output is read and dropped, so
// that it never waits on a full terminal.

struct Program {
  pid_t pid = -1;
  int master = -1;

  bool Start(const std::string& binary, const std::string& dir) {
    winsize ws{};
    ws.ws_row = 25, ws.ws_col = 80;
    pid = forkpty(&master, nullptr, nullptr, &ws);
    if (pid < 0) return false;
    if (pid == 0) {
      if (chdir(dir.c_str()) != 0) _exit(126);
      setenv("TERM", "xterm-256color", 1);
      setenv("VELMORA_AUDIO", "wav:rec.wav", 1);
      execl(binary.c_str(), binary.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    fcntl(master, F_SETFL, O_NONBLOCK);
    return true;
  }
  // Reads output for the given time.
  void Drain(double seconds) {
    const double until = MonotonicSeconds() + seconds;
    char buffer[65536];
    for (double left = seconds; left > 0; left = until - MonotonicSeconds()) {
      pollfd fd{master, POLLIN, 0};
      if (poll(&fd, 1, static_cast<int>(left * 1000) + 1) <= 0) continue;
      const ssize_t n = read(master, buffer, sizeof buffer);
      if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) return;  // the program ended
    }
  }
  void Send(const std::string& bytes, double thenWait = 0.05) {
    if (write(master, bytes.data(), bytes.size()) < 0) return;
    Drain(thenWait);
  }
  // Waits up to 15 s for the program to exit; then ends it.
  int Wait() {
    // Once the program has closed the terminal, Drain returns at once: the
    // time is counted on the clock, not in rounds.
    for (const double until = MonotonicSeconds() + 15; MonotonicSeconds() < until;) {
      int status = 0;
      if (waitpid(pid, &status, WNOHANG) == pid)
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      Drain(0.05);
      usleep(10000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return -1;
  }
};

// Starts the program in a new directory, recording into rec.wav, and gives
// it time to draw its main screen.
bool StartIn(Program& p, const std::string& binary, std::string& dir) {
  dir = TempDir();
  if (dir.empty() || !p.Start(binary, dir))
    return std::printf("cannot start %s\n", binary.c_str()), false;
  p.Drain(1.5);
  return true;
}

// The keys that take the speed from the start's 10 wpm to wpm.
std::string SpeedKeys(int wpm) {
  std::string keys;
  for (int i = 0; i < std::abs(wpm - 10); ++i) keys += wpm > 10 ? "\x1b[C" : "\x1b[D";
  return keys;
}

// Opens the Code menu's item (1 TEXT CODE, 2 RANDOM CODE).
void OpenCodeItem(Program& p, int item) {
  for (int i = 0; i < 3; ++i) p.Send("\x1b[C");
  p.Send("\r", 0.3);
  for (int i = 1; i < item; ++i) p.Send("\x1b[B");
  p.Send("\r", 0.3);
}

// F8, then Files > QUIT; the recording's spans.
std::vector<ToneSpan> EndAndMeasure(Program& p, const std::string& dir, int wpm, int& status) {
  // The quit silences the sound at once and the main screen comes back:
  // keys that come sooner land elsewhere and leave the program running.
  p.Send("\x1b[19~", 1.0 + 30.0 / wpm);  // F8
  p.Send("\r", 1.0);                     // Files > QUIT
  p.Send("\x1b[B", 0.3);
  p.Send("\r");
  status = p.Wait();
  WavData wav;
  std::string error;
  if (!ReadWavFile(dir + "/rec.wav", wav, error)) std::printf("%s\n", error.c_str());
  std::filesystem::remove_all(dir);
  std::vector<ToneSpan> spans = FindToneSpans(wav.samples, wav.sampleRate);
  // F8 silences the tone it comes in: the last tone may be cut short.
  if (!spans.empty()) spans.pop_back();
  return spans;
}

int MeasureLengths(const std::string& binary, double seconds, const std::vector<int>& speeds) {
  int failures = 0;
  for (int wpm : speeds) {
    Program p;
    std::string dir;
    if (!StartIn(p, binary, dir)) return 1;
    // Code > RANDOM CODE, then the speed from 10 to wpm.
    OpenCodeItem(p, 2);
    p.Send(SpeedKeys(wpm), seconds);
    int status = 0;
    const std::vector<ToneSpan> spans = EndAndMeasure(p, dir, wpm, status);
    // The first second went out at 10 wpm, until the speed keys were taken.
    std::size_t first = 0;
    while (first < spans.size() && spans[first].start < spans[0].start + 48000) ++first;
    std::printf("%d wpm (exit status %d):\n", wpm, status);
    failures +=
        ReportLengths(spans, first, NominalSamples(PracticeTiming(wpm), kSampleRate), kSampleRate);
  }
  std::printf(failures ? "SOME LENGTHS ARE OFF BY MORE THAN ONE SAMPLE\n"
                       : "every length within one sample of nominal, no drift\n");
  return failures ? 1 : 0;
}

// Text code of a file of PARIS words at each speed: the speed sent against
// the speed shown.
int MeasureParisSpeed(const std::string& binary, int words, const std::vector<int>& speeds) {
  int failures = 0;
  for (int wpm : speeds) {
    Program p;
    std::string dir;
    if (!StartIn(p, binary, dir)) return 1;
    std::string text;
    for (int i = 0; i < words + 4; ++i) text += "PARIS ";
    if (FILE* f = std::fopen((dir + "/PARIS.TXT").c_str(), "w")) {
      std::fputs(text.c_str(), f);
      std::fclose(f);
    }
    // Code > TEXT CODE, the file's name, then the speed from 10 to wpm
    // during the first tone.
    OpenCodeItem(p, 1);
    p.Send("paris.txt\r", 0.3);
    // The first word went out partly at 10 wpm: measure from the second on.
    p.Send(SpeedKeys(wpm), (words + 1.5) * 60.0 / wpm);
    int status = 0;
    const std::vector<ToneSpan> spans = EndAndMeasure(p, dir, wpm, status);
    const Nominal n = NominalSamples(PracticeTiming(wpm), kSampleRate);
    std::size_t first = 0;
    while (first + 1 < spans.size() && GapKind(spans[first + 1].start - spans[first].end, n) != 2)
      ++first;
    const ParisSpeed s = MeasureParis(spans, first + 1, n, kSampleRate, wpm);
    const double error = 100 * (s.wpm / wpm - 1);
    std::printf(
        "%2d wpm shown: %d PARIS words sent at %.4f wpm (%+.4f %%), the furthest word %.4f wpm"
        "%s (exit status %d)\n",
        wpm, s.words, s.wpm, error, s.worstWordWpm,
        s.tonesPerWordOff ? ", SOME WORDS WITHOUT 14 TONES" : "", status);
    if (s.words < 2 || std::fabs(error) >= 0.5 || s.tonesPerWordOff) ++failures;
  }
  return failures ? 1 : 0;
}

// ---------------------------------------------------------------------------
// Code practice in this process on a platform that keeps real time: keys
// arrive at set moments of the clock, tones go to the WAV output. Sample n
// of the recording is heard at the moment the output was opened plus
// n / 48000 s, which ties the keys to the recording.

class RealTimePlatform : public Platform {
 public:
  struct TimedKey {
    double at;
    KeyPress key;
  };
  std::deque<TimedKey> script;
  AudioOutput audio;
  double opened = 0;

  void Present() override {}
  void PaceCells(int) override {}
  void Pump() override {
    while (!script.empty() && script.front().at <= MonotonicSeconds()) {
      keys_.push_back(script.front().key);
      script.pop_front();
    }
  }
  void WaitForInput() override {
    Pump();
    if (!keys_.empty()) return;
    const double until = script.empty() ? MonotonicSeconds() + 1 : script.front().at;
    Sleep(until - MonotonicSeconds());
    Pump();
  }
  void Bell() override {}
  void PlayTone(int frequency, double ticks) override { AudioPlay(audio, frequency, ticks); }
  void QueueTone(int frequency, double ticks) override { AudioQueue(audio, frequency, ticks); }
  // As the terminal waits: the wait ends when a key of the script arrives.
  bool AwaitTones() override {
    const std::size_t keysBefore = keys_.size();
    return AudioAwaitRoom(audio, [&](double when) {
      if (!script.empty()) when = std::min(when, script.front().at);
      Sleep(when - MonotonicSeconds());
      Pump();
      return keys_.size() <= keysBefore;
    });
  }
  int TakeBackTones() override { return AudioTakeBack(audio); }
  void SilenceTones() override { AudioSilence(audio); }
  void SleepTicks(double ticks) override { Sleep(ticks / kTicksPerSecond); }
  double Ticks() override { return (MonotonicSeconds() - opened) * kTicksPerSecond; }
  DateTime Now() override { return DateTime{}; }
  MachineFacts QueryMachine() override { return MachineFacts{}; }

 private:
  static void Sleep(double seconds) {
    if (seconds <= 0) return;
    timespec ts{static_cast<time_t>(seconds),
                static_cast<long>((seconds - std::floor(seconds)) * 1e9)};
    nanosleep(&ts, nullptr);
  }
};

// Starts the recording that ties the platform's clock to the samples.
void StartRecording(RealTimePlatform& p, const std::string& dir) {
  p.opened = MonotonicSeconds();
  AudioOpen(p.audio, "wav:" + dir + "/rec.wav");
}

// Runs random code with the platform's script of keys and reads back what
// it recorded.
bool RecordRandomCode(RealTimePlatform& p, const std::string& dir, WavData& wav) {
  std::stable_sort(p.script.begin(), p.script.end(),
                   [](const auto& a, const auto& b) { return a.at < b.at; });
  App app(p);
  app.config.fgColor = 0, app.config.bgColor = 7;
  RunRandomCode(app);
  AudioClose(p.audio);
  std::string error;
  const bool read = ReadWavFile(dir + "/rec.wav", wav, error);
  if (!read) std::printf("%s\n", error.c_str());
  std::filesystem::remove_all(dir);
  return read;
}

int MeasureLatency(int presses) {
  const std::string dir = TempDir();
  RealTimePlatform p;
  StartRecording(p, dir);
  const double t0 = p.opened;
  for (int i = 0; i < 10; ++i) p.script.push_back({t0 + 0.2, {0, scan::kRight}});
  // Irregular moments, so the keys land anywhere in tones and gaps.
  std::vector<double> pressedAt;
  double at = t0 + 2.0;
  unsigned seed = 12345;
  for (int i = 0; i < presses; ++i) {
    seed = seed * 1103515245u + 12345u;
    at += 0.75 + (seed >> 16) % 1000 / 1000.0 * 0.5;
    pressedAt.push_back(at);
    p.script.push_back({at, {0, scan::kUp}});
    // Past 14000 Hz the pitch stops changing: come back down now and then.
    if (i % 20 == 19)
      for (int k = 0; k < 20; ++k) p.script.push_back({at + 0.3, {0, scan::kDown}});
    if (i % 20 == 19) at += 0.6;
  }
  p.script.push_back({at + 1.5, {0, scan::kF8}});
  WavData wav;
  if (!RecordRandomCode(p, dir, wav)) return 1;
  const std::vector<ToneSpan> spans = FindToneSpans(wav.samples, wav.sampleRate);
  // Nominal edges of each tone: half a ramp before its half-amplitude points.
  auto startOf = [&](std::size_t i) { return (spans[i].start - kRampSamples / 2.0) / 48000 + t0; };
  auto endOf = [&](std::size_t i) { return (spans[i].end - kRampSamples / 2.0) / 48000 + t0; };
  const double dotRest = static_cast<double>(1.092f) / kTicksPerSecond;

  std::printf("%d Up presses during random code at 20 wpm (dot %.0f ms)\n", presses,
              dotRest * 1000);
  std::printf("  key at    during   next tone in   new pitch on        new pitch after key\n");
  double worstQueued = 0, worstTaken = 1e9;
  int nextTone = 0, measured = 0;
  for (const double key : pressedAt) {
    // The tone sounding at the key, or the last one before it.
    std::size_t i = 0;
    while (i + 1 < spans.size() && startOf(i + 1) <= key) ++i;
    if (i + 1 >= spans.size()) break;
    // The first tone after the key at a pitch other than the one before it.
    std::size_t j = i + 1;
    while (j < spans.size() && std::fabs(spans[j].frequency - spans[i].frequency) < 1.0) ++j;
    if (j >= spans.size()) break;
    ++measured;
    const double untilNext = startOf(i + 1) - key;
    if (j == i + 1) {
      ++nextTone;
      worstTaken = std::min(worstTaken, untilNext);
    } else {
      worstQueued = std::max(worstQueued, untilNext);
    }
    std::printf("  %7.3f   %-5s    %7.1f ms     %-18s  %7.1f ms\n", key - t0,
                key < endOf(i) ? "tone" : "gap", untilNext * 1000,
                j == i + 1 ? "the next tone" : "the tone after", (startOf(j) - key) * 1000);
  }
  std::printf("keys: %d; the next tone had the new pitch after %d of them\n", measured, nextTone);
  std::printf(
      "a key came at most %.1f ms before a tone that was already queued at the old pitch;\n"
      "a key %.1f ms before a tone was still in time for it\n",
      worstQueued * 1000, worstTaken * 1000);
  return 0;
}

// F8 at irregular moments of random code at 50 wpm: how long the sound
// goes on after the key, read from the last sample that is not silent.
int MeasureQuit(int runs) {
  std::printf("F8 during random code at 50 wpm (dot %.0f ms)\n", PracticeTiming(50).dot * 1000);
  std::printf("  run   F8 at   sound until   tones begun after F8\n");
  double worst = 0, sum = 0;
  unsigned seed = 777;
  for (int run = 1; run <= runs; ++run) {
    const std::string dir = TempDir();
    RealTimePlatform p;
    StartRecording(p, dir);
    const double t0 = p.opened;
    for (int i = 0; i < 40; ++i) p.script.push_back({t0 + 0.2, {0, scan::kRight}});
    seed = seed * 1103515245u + 12345u;
    const double quitAt = t0 + 1.5 + (seed >> 16) % 1000 / 1000.0;
    p.script.push_back({quitAt, {0, scan::kF8}});
    WavData wav;
    if (!RecordRandomCode(p, dir, wav)) return 1;
    std::size_t last = wav.samples.size();
    while (last > 0 && std::abs(wav.samples[last - 1]) <= 1) --last;
    const double after = t0 + static_cast<double>(last) / wav.sampleRate - quitAt;
    int begun = 0;
    for (const ToneSpan& span : FindToneSpans(wav.samples, wav.sampleRate))
      if ((span.start - kRampSamples / 2.0) / wav.sampleRate + t0 > quitAt) ++begun;
    std::printf("  %3d   %5.3f    %+7.1f ms    %d\n", run, quitAt - t0, after * 1000, begun);
    worst = std::max(worst, after);
    sum += after;
  }
  std::printf("the sound ended at most %.1f ms (mean %.1f ms) after F8\n", worst * 1000,
              sum / runs * 1000);
  return 0;
}

}  // namespace
}  // namespace velmora

int main(int argc, char** argv) {
  const std::string what = argc > 1 ? argv[1] : "";
  // The speeds after the fixed arguments, or the usual ones.
  auto speeds = [&](int from, std::vector<int> usual) {
    if (argc <= from) return usual;
    std::vector<int> list;
    for (int i = from; i < argc; ++i) list.push_back(std::atoi(argv[i]));
    return list;
  };
  if (what == "lengths" && argc > 2)
    return velmora::MeasureLengths(std::filesystem::absolute(argv[2]).string(),
                                   argc > 3 ? std::atof(argv[3]) : 60, speeds(4, {5, 13, 20, 50}));
  if (what == "paris" && argc > 2)
    return velmora::MeasureParisSpeed(std::filesystem::absolute(argv[2]).string(),
                                      argc > 3 ? std::atoi(argv[3]) : 12,
                                      speeds(4, {5, 10, 13, 20, 35, 50}));
  if (what == "latency") return velmora::MeasureLatency(argc > 2 ? std::atoi(argv[2]) : 40);
  if (what == "quit") return velmora::MeasureQuit(argc > 2 ? std::atoi(argv[2]) : 20);
  std::fprintf(stderr,
               "usage: morse_measure lengths PROGRAM [SECONDS [WPM...]] | paris PROGRAM [WORDS "
               "[WPM...]] | latency [KEYS] | quit [RUNS]\n");
  return 2;
}
