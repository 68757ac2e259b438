// The three outputs behind the tone generator. Each keeps the tones on one
// sample timeline and lets the program queue until about 50 ms of sound is
// waiting: enough that a busy machine never lets the device run dry. Tones
// waiting in that queue have not been heard yet, so each output can take
// them back, and the live keys of code practice still reach them.
#include "platform/audio/audio_output.h"

#include <time.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <deque>
#include <vector>

#include "platform/audio/device_output.h"
#include "platform/audio/tone_synth.h"
#include "platform/audio/wav_writer.h"

namespace velmora {

enum class AudioKind { kSilent, kWav, kDevice };

// A tone queued and not begun, with the rounding carry from before its
// length was taken, which taking it back restores.
struct WaitingTone {
  ToneCommand command;
  double carryBefore = 0;
};

struct AudioBackend {
  AudioKind kind = AudioKind::kSilent;
  SampleClock lengths;
  // The silent and WAV outputs: a synthesiser whose clock is tied to the
  // monotonic clock (anchorClock at anchorSeconds) and is rendered only up
  // to the present, so that what waits can still be taken back. The silent
  // output renders nothing, but its tones move on just the same.
  ToneSynth synth;
  double anchorSeconds = 0;
  long long anchorClock = 0;
  std::deque<WaitingTone> waiting;
  long long waitingSamples = 0;
  WavWriter wav;
  std::string wavPath;
  std::vector<std::int16_t> buffer;
  // The device: it renders on its own thread; here only the carries of the
  // tones handed to it, newest last, in case they come back.
  DeviceHandle device;
  std::deque<double> deviceCarries;
  long long lastPlayed = 0;
  double lastProgressAt = 0;
};

AudioOutput::AudioOutput() = default;
AudioOutput::~AudioOutput() = default;

double MonotonicSeconds() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

namespace {

// A device that has taken no sound for this long has stopped.
constexpr double kStallSeconds = 1.0;
// What the device output keeps queued at least, whatever the device's own
// latency, so that the audio thread never finds the queue empty mid-word.
constexpr double kMinQueueSeconds = 0.015;
// A tone queued this soon after the sound before it ran out still follows
// it without a gap: the program was only a moment late. Later than that,
// the idle spell is kept, in step with the clock.
constexpr double kJoinSeconds = 0.002;

void SleepSeconds(double seconds) {
  if (!(seconds > 0)) return;
  const double whole = std::floor(seconds);
  timespec ts{static_cast<time_t>(whole),
              std::min(999'999'999L, static_cast<long>((seconds - whole) * 1e9))};
  while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
  }
}

bool SleepUntil(double when) {
  for (double left = when - MonotonicSeconds(); left > 0; left = when - MonotonicSeconds())
    SleepSeconds(left);
  return true;
}

// --- the timeline of the silent and WAV outputs ---------------------------

double ClockSeconds(const AudioBackend& b, long long clock) {
  return b.anchorSeconds + static_cast<double>(clock - b.anchorClock) / kSampleRate;
}

long long ClockAt(const AudioBackend& b, double seconds) {
  return b.anchorClock + std::llround((seconds - b.anchorSeconds) * kSampleRate);
}

long long QueuedEndClock(const AudioBackend& b) {
  return std::max(b.synth.clock, b.synth.segmentEnd) + b.waitingSamples;
}

void NoteQueueEnd(AudioOutput& out) {
  out.queueEnd = ClockSeconds(*out.backend, QueuedEndClock(*out.backend));
}

// Renders count samples of the timeline, starting the waiting tones as
// their turn comes, into the recording (or nowhere).
void Advance(AudioOutput& out, long long count) {
  AudioBackend& b = *out.backend;
  auto next = [&b](ToneCommand& command) {
    if (b.waiting.empty()) return false;
    command = b.waiting.front().command;
    b.waitingSamples -= command.samples;
    b.waiting.pop_front();
    return true;
  };
  if (b.kind != AudioKind::kWav) {
    RenderStream(b.synth, nullptr, count, next);
    return;
  }
  b.buffer.resize(4096);
  while (count > 0) {
    const long long n = std::min<long long>(count, static_cast<long long>(b.buffer.size()));
    RenderStream(b.synth, b.buffer.data(), n, next);
    count -= n;
    if (b.kind == AudioKind::kWav &&
        !WavAppend(b.wav, b.buffer.data(), static_cast<std::size_t>(n))) {
      out.notice = "the recording in " + b.wavPath + " stopped: the file could not be written";
      WavClose(b.wav);
      b.kind = AudioKind::kSilent;  // the timeline goes on, unrecorded
    }
  }
}

// Everything up to the given point of the timeline has been heard.
void CatchUp(AudioOutput& out, long long clock) {
  if (clock > out.backend->synth.clock) Advance(out, clock - out.backend->synth.clock);
}

void CatchUpToNow(AudioOutput& out) {
  CatchUp(out, ClockAt(*out.backend, MonotonicSeconds()));
}

void QueueOnTimeline(AudioOutput& out, const ToneCommand& command, double carryBefore) {
  AudioBackend& b = *out.backend;
  const double now = MonotonicSeconds();
  // After an idle spell the tone begins now, not where the last one ended:
  // the recording keeps the silence in between.
  if (ClockSeconds(b, QueuedEndClock(b)) < now - kJoinSeconds) CatchUp(out, ClockAt(b, now));
  b.waiting.push_back({command, carryBefore});
  b.waitingSamples += command.samples;
  NoteQueueEnd(out);
}

bool TimelineRoom(AudioOutput& out, double& wakeAt) {
  const double now = MonotonicSeconds();
  CatchUp(out, ClockAt(*out.backend, now));
  NoteQueueEnd(out);
  if (out.queueEnd - now <= kAudioLeadSeconds) return true;
  wakeAt = out.queueEnd - kAudioLeadSeconds;
  return false;
}

int TakeBackFromTimeline(AudioOutput& out) {
  AudioBackend& b = *out.backend;
  CatchUpToNow(out);
  const int taken = static_cast<int>(b.waiting.size());
  if (taken > 0) b.lengths.carry = b.waiting.front().carryBefore;
  b.waiting.clear();
  b.waitingSamples = 0;
  NoteQueueEnd(out);
  return taken;
}

// Leaves the device for the silent output, whose timeline starts where the
// device's queue would have ended.
void UseSilence(AudioOutput& out, double now) {
  AudioBackend& b = *out.backend;
  b.kind = AudioKind::kSilent;
  b.anchorSeconds = std::max(now, out.queueEnd);
  b.anchorClock = b.synth.clock;
  b.deviceCarries.clear();
}

// --- the device -------------------------------------------------------------

// What may wait in the device queue: the lead less what the device itself
// holds, but never so little that the audio thread could find it empty: at
// least 15 ms, and twice the most the device has asked for at once.
long long DeviceLimit(const DeviceOutput& d) {
  const double lead = std::max(kMinQueueSeconds, kAudioLeadSeconds - DeviceLatencySeconds(d));
  return std::max(static_cast<long long>(lead * kSampleRate), 2 * DeviceLargestRequest(d));
}

// True when no more than limit samples wait for the device; otherwise
// wakeAt is when that may be so. A device that stopped taking sound is
// left for the silent output, and then this is true.
bool DeviceRoom(AudioOutput& out, long long limit, double& wakeAt) {
  AudioBackend& b = *out.backend;
  DeviceOutput& d = *b.device;
  const double now = MonotonicSeconds();
  const long long pending = DevicePendingSamples(d);
  out.queueEnd = now + static_cast<double>(pending) / kSampleRate + DeviceLatencySeconds(d);
  if (DevicePlayedSamples(d) != b.lastPlayed) {
    b.lastPlayed = DevicePlayedSamples(d);
    b.lastProgressAt = now;
  }
  if (pending <= limit) return true;
  if (now - b.lastProgressAt > kStallSeconds) {
    DeviceAbandon(d);
    out.notice = "the sound device stopped playing; the rest of the run was silent";
    UseSilence(out, now);
    return true;
  }
  wakeAt = now + std::max(0.001, static_cast<double>(pending - limit) / kSampleRate);
  return false;
}

void WaitForDevice(AudioOutput& out, long long limit) {
  double wakeAt = 0;
  while (!DeviceRoom(out, limit, wakeAt)) SleepUntil(wakeAt);
}

void QueueOnDevice(AudioOutput& out, const ToneCommand& command, double carryBefore) {
  AudioBackend& b = *out.backend;
  // After an idle spell the device took nothing for a while, and rightly.
  if (DevicePendingSamples(*b.device) == 0) b.lastProgressAt = MonotonicSeconds();
  while (!DeviceQueue(*b.device, command)) {
    // The queue holds many very short tones: wait for one to be taken.
    WaitForDevice(out, DevicePendingSamples(*b.device) - 1);
    if (b.kind != AudioKind::kDevice) return QueueOnTimeline(out, command, carryBefore);
  }
  b.deviceCarries.push_back(carryBefore);
  // No more can come back than the device's queue holds.
  while (b.deviceCarries.size() > 1024) b.deviceCarries.pop_front();
}

int TakeBackFromDevice(AudioOutput& out) {
  AudioBackend& b = *out.backend;
  const int taken = DeviceTakeBack(*b.device);
  const auto known = std::min(static_cast<std::size_t>(taken), b.deviceCarries.size());
  if (known > 0) {
    b.lengths.carry = b.deviceCarries[b.deviceCarries.size() - known];
    b.deviceCarries.erase(b.deviceCarries.end() - static_cast<std::ptrdiff_t>(known),
                          b.deviceCarries.end());
  }
  double wakeAt = 0;
  DeviceRoom(out, 0, wakeAt);  // brings queueEnd up to date
  return taken;
}

}  // namespace

void AudioOpen(AudioOutput& out, const std::string& setting) {
  if (out.backend) AudioClose(out);
  out.backend = std::make_unique<AudioBackend>();
  out.notice.clear();
  AudioBackend& b = *out.backend;
  const double now = MonotonicSeconds();
  out.queueEnd = now;
  b.anchorSeconds = now;
  if (setting == "none") return;
  if (setting.rfind("wav:", 0) == 0) {
    b.wavPath = setting.substr(4);
    std::string error = "no file name was given";
    if (!b.wavPath.empty() && WavCreate(b.wav, b.wavPath, kSampleRate, error)) {
      b.kind = AudioKind::kWav;
    } else {
      out.notice = "there was no sound and no recording: " + b.wavPath + ": " + error;
    }
    return;
  }
  std::string why;
  b.device = DeviceOpen(why);
  if (b.device) {
    b.kind = AudioKind::kDevice;
  } else {
    out.notice = "there was no sound: " + why + "; every tone was a silence of its length";
  }
  if (!setting.empty() && setting != "auto" && out.notice.empty())
    out.notice =
        "VELMORA_AUDIO=" + setting + " is not known (auto, none or wav:FILE); auto was used";
}

void AudioQueue(AudioOutput& out, int frequency, double ticks) {
  if (!out.backend) AudioOpen(out, "none");
  const double carryBefore = out.backend->lengths.carry;
  const long long samples = TicksToSamples(out.backend->lengths, ticks);
  if (samples <= 0) return;
  if (out.backend->kind == AudioKind::kDevice) {
    QueueOnDevice(out, ToneCommand{frequency, samples}, carryBefore);
  } else {
    QueueOnTimeline(out, ToneCommand{frequency, samples}, carryBefore);
  }
}

bool AudioRoom(AudioOutput& out, double& wakeAt) {
  if (!out.backend) return true;
  if (out.backend->kind == AudioKind::kDevice) {
    if (!DeviceRoom(out, DeviceLimit(*out.backend->device), wakeAt)) return false;
    if (out.backend->kind == AudioKind::kDevice) return true;
  }
  return TimelineRoom(out, wakeAt);
}

bool AudioAwaitRoom(AudioOutput& out, const std::function<bool(double)>& sleepUntil) {
  double wakeAt = 0;
  while (!AudioRoom(out, wakeAt))
    if (!sleepUntil(wakeAt)) return false;
  return true;
}

void AudioPlay(AudioOutput& out, int frequency, double ticks) {
  AudioQueue(out, frequency, ticks);
  AudioAwaitRoom(out, SleepUntil);
}

int AudioTakeBack(AudioOutput& out) {
  if (!out.backend) return 0;
  if (out.backend->kind == AudioKind::kDevice) return TakeBackFromDevice(out);
  return TakeBackFromTimeline(out);
}

void AudioSilence(AudioOutput& out) {
  if (!out.backend) return;
  AudioTakeBack(out);
  AudioBackend& b = *out.backend;
  if (b.kind == AudioKind::kDevice) {
    DeviceCutTone(*b.device);
    return;
  }
  CutSegment(b.synth);
  NoteQueueEnd(out);
}

void AudioDrain(AudioOutput& out) {
  if (!out.backend) return;
  AudioBackend& b = *out.backend;
  if (b.kind == AudioKind::kDevice) {
    // Then the last tone's fall and the device's own buffer.
    WaitForDevice(out, 0);
    if (b.kind == AudioKind::kDevice)
      SleepSeconds(DeviceLatencySeconds(*b.device) +
                   static_cast<double>(kRampSamples) / kSampleRate);
    return;
  }
  SleepUntil(out.queueEnd);
  CatchUp(out, QueuedEndClock(b));
}

void AudioClose(AudioOutput& out) {
  if (!out.backend) return;
  AudioDrain(out);
  AudioBackend& b = *out.backend;
  if (b.kind == AudioKind::kWav) {
    // The fall of the last tone, so that the recording ends cleanly.
    Advance(out, kRampSamples);
    WavClose(b.wav);
  }
  b.device.reset();
  out.backend.reset();
}

}  // namespace velmora
