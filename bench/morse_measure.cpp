// Measures the code practice's sound from its recordings: the lengths of
// dots, dashes and gaps against their nominal lengths at several speeds, the
// drift over a long run, how soon an arrow key changes the pitch and how
// soon F8 silences the sound.
//
//   morse_measure lengths PROGRAM [SECONDS]  random code from the real
//       program on a pseudo-terminal, recorded with VELMORA_AUDIO=wav:FILE,
//       for SECONDS (default 60) at each of 5, 13, 20 and 50 wpm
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

#include "morse/keying.h"
#include "platform/audio/audio_output.h"
#include "platform/audio/sound_analysis.h"
#include "platform/audio/tone_synth.h"
#include "platform/platform.h"
#include "shell/activities.h"
#include "shell/app.h"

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
  // Gives the program 15 s to end. Once it has closed its terminal (it
  // still finishes its sound after that), reading returns at once, so the
  // time is kept by the clock.
  int Wait() {
    for (const double until = MonotonicSeconds() + 15; MonotonicSeconds() < until;) {
      int status = 0;
      if (waitpid(pid, &status, WNOHANG) == pid)
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      const double step = MonotonicSeconds() + 0.05;
      Drain(0.05);
      const double left = step - MonotonicSeconds();
      if (left > 0) {
        const timespec ts{0, static_cast<long>(left * 1e9)};
        nanosleep(&ts, nullptr);
      }
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return -1;
  }
};

// The nominal lengths at a speed, in samples.
struct Nominal {
  double dot, dash, elementGap, characterGap, wordGap;
};
Nominal NominalAt(int wpm) {
  KeyingTiming t;
  SetMorseSpeed(t, wpm);
  const double dot = ExactSamples(t.dot), unit = ExactSamples(t.gapUnit);
  return {dot, ExactSamples(t.dash), dot, dot + 2 * unit, dot + 8 * unit};
}

struct Tally {
  const char* name;
  double nominal;
  int count = 0;
  double low = 1e9, high = -1e9, sum = 0;
  void Add(double measured) {
    const double d = measured - nominal;
    ++count, sum += measured, low = std::min(low, d), high = std::max(high, d);
  }
  void Print() const {
    if (count == 0) return std::printf("  %-14s none\n", name), void();
    std::printf(
        "  %-14s %5d  nominal %9.2f samples (%8.3f ms)  mean %9.2f  error %+.2f .. %+.2f samples\n",
        name, count, nominal, nominal / 48.0, sum / count, low, high);
  }
};

int MeasureLengths(const std::string& binary, double seconds) {
  int failures = 0;
  for (int wpm : {5, 13, 20, 50}) {
    const std::string dir = TempDir();
    Program p;
    if (dir.empty() || !p.Start(binary, dir))
      return std::printf("cannot start %s\n", binary.c_str()), 1;
    p.Drain(1.5);
    // Code > RANDOM CODE, then the speed from 10 to wpm.
    for (int i = 0; i < 3; ++i) p.Send("\x1b[C");
    p.Send("\r", 0.3);
    p.Send("\x1b[B");
    p.Send("\r", 0.3);
    std::string speed;
    for (int i = 0; i < std::abs(wpm - 10); ++i) speed += wpm > 10 ? "\x1b[C" : "\x1b[D";
    p.Send(speed, seconds);
    p.Send("\x1b[19~", 1.0);  // F8
    p.Send("\r", 0.3);        // Files > QUIT
    p.Send("\x1b[B");
    p.Send("\r");
    const int status = p.Wait();

    WavData wav;
    std::string error;
    if (!ReadWavFile(dir + "/rec.wav", wav, error)) return std::printf("%s\n", error.c_str()), 1;
    std::filesystem::remove_all(dir);
    std::vector<ToneSpan> spans = FindToneSpans(wav.samples, wav.sampleRate);
    // F8 silences the tone it comes in: the last tone may be cut short.
    if (!spans.empty()) spans.pop_back();
    const Nominal n = NominalAt(wpm);
    Tally dots{"dots", n.dot}, dashes{"dashes", n.dash}, elementGaps{"element gaps", n.elementGap},
        characterGaps{"character gaps", n.characterGap}, wordGaps{"word gaps", n.wordGap};
    // The first second went out at 10 wpm, until the speed keys were taken.
    std::size_t first = 0;
    while (first < spans.size() && spans[first].start < spans[0].start + 48000) ++first;
    double nominalSum = 0;
    for (std::size_t i = first; i < spans.size(); ++i) {
      const double length = spans[i].Length();
      Tally& tone = std::fabs(length - n.dot) < std::fabs(length - n.dash) ? dots : dashes;
      tone.Add(length);
      nominalSum += tone.nominal;
      if (i + 1 == spans.size()) break;
      const double gap = spans[i + 1].start - spans[i].end;
      Tally* nearest = &elementGaps;
      for (Tally* t : {&characterGaps, &wordGaps})
        if (std::fabs(gap - t->nominal) < std::fabs(gap - nearest->nominal)) nearest = t;
      nearest->Add(gap);
      nominalSum += nearest->nominal;
    }
    if (first >= spans.size()) return std::printf("no code recorded at %d wpm\n", wpm), 1;
    const double measured = spans.back().end - spans[first].start;
    std::printf("%d wpm: %zu tones over %.1f s (exit status %d)\n", wpm, spans.size() - first,
                measured / 48000, status);
    for (const Tally* t : {&dots, &dashes, &elementGaps, &characterGaps, &wordGaps}) {
      t->Print();
      if (t->count && (t->low < -1 || t->high > 1)) ++failures;
    }
    std::printf(
        "  drift: first tone to last, measured %.2f samples against nominal %.2f: %+.2f samples\n",
        measured, nominalSum, measured - nominalSum);
    if (std::fabs(measured - nominalSum) > 1) ++failures;
  }
  std::printf(failures ? "SOME LENGTHS ARE OFF BY MORE THAN ONE SAMPLE\n"
                       : "every length within one sample of nominal, no drift\n");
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
  std::printf("F8 during random code at 50 wpm (dot %.0f ms)\n",
              static_cast<double>(0.4368f) / kTicksPerSecond * 1000);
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
  if (what == "lengths" && argc > 2)
    return velmora::MeasureLengths(std::filesystem::absolute(argv[2]).string(),
                                   argc > 3 ? std::atof(argv[3]) : 60);
  if (what == "latency") return velmora::MeasureLatency(argc > 2 ? std::atoi(argv[2]) : 40);
  if (what == "quit") return velmora::MeasureQuit(argc > 2 ? std::atoi(argv[2]) : 20);
  std::fprintf(stderr,
               "usage: morse_measure lengths PROGRAM [SECONDS] | latency [KEYS] | quit [RUNS]\n");
  return 2;
}
