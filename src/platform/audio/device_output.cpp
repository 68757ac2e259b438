#include "platform/audio/device_output.h"

#include <pthread.h>
#include <signal.h>

#ifdef VELMORA_HAVE_PORTAUDIO

#include <dlfcn.h>
#include <fcntl.h>
#include <portaudio.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>

#include "platform/audio/tone_ring.h"
#include "platform/unique_fd.h"

namespace velmora {

struct DeviceOutput {
  PaStream* stream = nullptr;
  int channels = 1;
  bool abandoned = false;
  double latency = 0;
  // The audio thread's own: the synthesiser and a scratch buffer for
  // devices that only take stereo.
  ToneSynth synth;
  std::array<std::int16_t, 1024> scratch{};
  // Tones from the program's thread to the audio thread.
  ToneRing ring;
  std::atomic<long long> booked{0}, played{0};
  // Set by the program's thread: the audio thread ends the tone it renders.
  std::atomic<bool> cutRequested{false};
  // The most samples the device has asked for at once.
  std::atomic<long long> largestRequest{0};
};

namespace {

// The sound libraries report their troubles (no card, no server) on
// standard error, which is the terminal the screen is drawn on. While they
// start and stop, standard error goes to /dev/null.
// Standard error goes to /dev/null for the lifetime of one of these.
class QuietStderr {
 public:
  QuietStderr() : saved_(::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3)) {
    const UniqueFd null(::open("/dev/null", O_WRONLY | O_CLOEXEC));
    if (saved_.Valid() && null.Valid()) ::dup2(null.Get(), STDERR_FILENO);
  }
  ~QuietStderr() {
    if (saved_.Valid()) ::dup2(saved_.Get(), STDERR_FILENO);
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  UniqueFd saved_;
};

// ALSA can also complain later, from any thread; its error handler is set to
// one that says nothing. The library comes in with PortAudio, so it is
// looked up rather than linked.
void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

void SilenceAlsa() {
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetHandler = int (*)(Handler);
  void* symbol = ::dlsym(RTLD_DEFAULT, "snd_lib_error_set_handler");
  if (symbol) reinterpret_cast<SetHandler>(symbol)(IgnoreAlsaError);
}

int Feed(const void*, void* output, unsigned long frames, const PaStreamCallbackTimeInfo*,
         PaStreamCallbackFlags, void* user) {
  DeviceOutput& d = *static_cast<DeviceOutput*>(user);
  auto* out = static_cast<std::int16_t*>(output);
  if (static_cast<long long>(frames) > d.largestRequest.load(std::memory_order_relaxed))
    d.largestRequest.store(static_cast<long long>(frames), std::memory_order_relaxed);
  long long used = 0;
  if (d.cutRequested.exchange(false, std::memory_order_acq_rel)) {
    // What the cut tone would still have sounded counts as played: it was
    // booked and will never be rendered.
    used += SegmentLeft(d.synth);
    CutSegment(d.synth);
  }
  auto next = [&d](ToneCommand& command) { return RingTake(d.ring, command); };
  if (d.channels == 1) {
    used = RenderStream(d.synth, out, static_cast<long long>(frames), next);
  } else {
    for (unsigned long done = 0; done < frames;) {
      const unsigned long n = std::min<unsigned long>(frames - done, d.scratch.size());
      used += RenderStream(d.synth, d.scratch.data(), static_cast<long long>(n), next);
      for (unsigned long i = 0; i < n; ++i)
        for (int c = 0; c < d.channels; ++c) out[(done + i) * d.channels + c] = d.scratch[i];
      done += n;
    }
  }
  d.played.fetch_add(used, std::memory_order_release);
  return paContinue;
}

bool OpenStream(DeviceOutput& d, std::string& why) {
  const PaDeviceIndex index = Pa_GetDefaultOutputDevice();
  if (index == paNoDevice) {
    why = "no sound device was found";
    return false;
  }
  const PaDeviceInfo* info = Pa_GetDeviceInfo(index);
  PaStreamParameters params{};
  params.device = index;
  params.sampleFormat = paInt16;
  params.suggestedLatency = info ? info->defaultLowOutputLatency : 0.02;
  // Mono where the device takes it, else the same samples on two channels.
  for (int channels : {1, 2}) {
    params.channelCount = channels;
    if (Pa_IsFormatSupported(nullptr, &params, kSampleRate) != paFormatIsSupported) continue;
    const PaError err = Pa_OpenStream(&d.stream, nullptr, &params, kSampleRate,
                                      paFramesPerBufferUnspecified, paNoFlag, Feed, &d);
    if (err == paNoError) {
      d.channels = channels;
      return true;
    }
    why = Pa_GetErrorText(err);
  }
  if (why.empty()) why = "the sound device does not play 16-bit sound at 48 kHz";
  return false;
}

}  // namespace

DeviceHandle DeviceOpen(std::string& why) {
  SilenceAlsa();
  // The sound library's threads inherit this thread's signal mask: with
  // every signal blocked while they start, the terminal's signals always
  // reach the program's own thread, whose handlers restore the terminal.
  sigset_t all, previous;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, &previous);
  struct MaskRestore {
    sigset_t& mask;
    ~MaskRestore() { pthread_sigmask(SIG_SETMASK, &mask, nullptr); }
  } restoreMask{previous};
  const QuietStderr quiet;
  DeviceHandle device;
  PaError err = Pa_Initialize();
  if (err != paNoError) {
    why = Pa_GetErrorText(err);
    return device;
  }
  auto d = std::make_unique<DeviceOutput>();
  bool ok = OpenStream(*d, why);
  if (ok) {
    err = Pa_StartStream(d->stream);
    if (err != paNoError) {
      why = Pa_GetErrorText(err);
      Pa_CloseStream(d->stream);
      d->stream = nullptr;
      ok = false;
    }
  }
  if (ok) {
    const PaStreamInfo* info = Pa_GetStreamInfo(d->stream);
    d->latency = info ? info->outputLatency : 0;
    device.reset(d.release());
  } else {
    Pa_Terminate();
  }
  return device;
}

void DeviceCloser::operator()(DeviceOutput* device) const {
  if (!device) return;
  {
    const QuietStderr quiet;
    if (device->stream) {
      // Stopping plays what the device still holds; a device that stopped
      // answering is cut off instead.
      if (device->abandoned) {
        Pa_AbortStream(device->stream);
      } else {
        Pa_StopStream(device->stream);
      }
      Pa_CloseStream(device->stream);
    }
    Pa_Terminate();
  }
  delete device;
}

bool DeviceQueue(DeviceOutput& d, const ToneCommand& command) {
  // Booked first: the audio thread may play the tone as soon as it is in.
  d.booked.fetch_add(command.samples, std::memory_order_relaxed);
  if (RingPut(d.ring, command)) return true;
  d.booked.fetch_sub(command.samples, std::memory_order_relaxed);
  return false;
}

int DeviceTakeBack(DeviceOutput& d) {
  long long samples = 0;
  const std::size_t taken = RingTakeBack(d.ring, samples);
  d.booked.fetch_sub(samples, std::memory_order_relaxed);
  return static_cast<int>(taken);
}

void DeviceCutTone(DeviceOutput& d) {
  d.cutRequested.store(true, std::memory_order_release);
}

long long DevicePendingSamples(const DeviceOutput& d) {
  return d.booked.load(std::memory_order_relaxed) - d.played.load(std::memory_order_acquire);
}

long long DevicePlayedSamples(const DeviceOutput& d) {
  return d.played.load(std::memory_order_acquire);
}

double DeviceLatencySeconds(const DeviceOutput& d) {
  return d.latency;
}

long long DeviceLargestRequest(const DeviceOutput& d) {
  return d.largestRequest.load(std::memory_order_relaxed);
}

void DeviceAbandon(DeviceOutput& d) {
  d.abandoned = true;
}

}  // namespace velmora

#else  // built without PortAudio: there is never a device

namespace velmora {

struct DeviceOutput {};

DeviceHandle DeviceOpen(std::string& why) {
  why = "the program was built without sound support";
  return {};
}
void DeviceCloser::operator()(DeviceOutput* device) const {
  delete device;
}
bool DeviceQueue(DeviceOutput&, const ToneCommand&) {
  return false;
}
int DeviceTakeBack(DeviceOutput&) {
  return 0;
}
void DeviceCutTone(DeviceOutput&) {}
long long DevicePendingSamples(const DeviceOutput&) {
  return 0;
}
long long DevicePlayedSamples(const DeviceOutput&) {
  return 0;
}
double DeviceLatencySeconds(const DeviceOutput&) {
  return 0;
}
long long DeviceLargestRequest(const DeviceOutput&) {
  return 0;
}
void DeviceAbandon(DeviceOutput&) {}

}  // namespace velmora

#endif
