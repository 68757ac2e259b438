// The sound card behind the tone generator. One continuous stream carries
// every tone and rest, so that they follow each other without a gap.
//
// The setting VELMORA_AUDIO chooses the output: "auto" (the default: the
// sound device, else silence), "none" (silence, timed) or "wav:FILE" (every
// tone and rest goes, in real time, into a 16-bit mono 48 kHz WAV file
// instead of the device).
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace velmora {

struct AudioBackend;  // the chosen output's own state

struct AudioOutput {
  std::unique_ptr<AudioBackend> backend;
  std::string notice;   // said once on standard error after the program left the screen
  double queueEnd = 0;  // monotonic seconds at which the queued sound ends
  AudioOutput();
  ~AudioOutput();
};

// Opens the output the setting names (an empty setting means "auto"). Never
// fails: without a device the tones become silence of the same length, and
// notice says so.
void AudioOpen(AudioOutput& out, const std::string& setting);
// Queues frequency hertz for ticks clock ticks (1/18.2 s, to the sample,
// the rounding carried from tone to tone; 32767 Hz is a rest; 0 ticks plays
// nothing) and returns once no more than about 50 ms of sound is waiting.
void AudioPlay(AudioOutput& out, int frequency, double ticks);

// The same in steps, for a caller that wants to act while it waits.
// AudioQueue queues as AudioPlay does and returns at once.
void AudioQueue(AudioOutput& out, int frequency, double ticks);
// True when no more than about 50 ms of sound is waiting, so that the next
// tone may be queued; otherwise wakeAt is the monotonic time to ask again.
bool AudioRoom(AudioOutput& out, double& wakeAt);
// Waits for room, sleeping with sleepUntil(t), which may wake early; when
// it gives false the wait ends, and so does this, with false.
bool AudioAwaitRoom(AudioOutput& out, const std::function<bool(double)>& sleepUntil);
// Takes back the queued tones that have not begun to sound, as though they
// had never been queued (their rounding to the sample too); gives how many.
int AudioTakeBack(AudioOutput& out);
// Takes back every tone not begun and ends the one sounding now, with its
// short fall.
void AudioSilence(AudioOutput& out);
// Waits until everything queued has been heard.
void AudioDrain(AudioOutput& out);
void AudioClose(AudioOutput& out);

// Monotonic seconds, the clock the queue is measured on.
double MonotonicSeconds();

// How long AudioPlay lets queued sound wait at most.
constexpr double kAudioLeadSeconds = 0.05;

}  // namespace velmora
