#include "platform/audio/tone_synth.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace velmora {

namespace {

constexpr double kPi = 3.14159265358979323846;

// One period of each waveform at a resolution of one part in the sample
// rate: a tone of f hertz reads entry (n * f) mod rate at sample n, exactly,
// so the phase never drifts.
struct WaveTables {
  std::vector<float> sine, buzz;
  explicit WaveTables(int rate) : sine(rate), buzz(rate) {
    // A sine driven into soft clipping: a rounded square wave whose odd
    // harmonics carry a low buzz on speakers that cannot play its
    // fundamental, without the aliasing of a hard square.
    const double drive = 4.0;
    for (int i = 0; i < rate; ++i) {
      const double s = std::sin(2 * kPi * i / rate);
      sine[i] = static_cast<float>(s);
      buzz[i] = static_cast<float>(std::tanh(drive * s) / std::tanh(drive));
    }
  }
};

// The device's rate is served without a lock, as the audio thread renders
// it; other rates (files written at another rate) are made once each.
const WaveTables& Tables(int rate) {
  static const WaveTables standard(kSampleRate);
  if (rate == kSampleRate) return standard;
  static std::mutex lock;
  static std::map<int, std::unique_ptr<WaveTables>> others;
  const std::lock_guard<std::mutex> hold(lock);
  auto& tables = others[rate];
  if (!tables) tables = std::make_unique<WaveTables>(rate);
  return *tables;
}

// The raised-cosine rise over ramp samples: 0 at the first sample, one half
// at ramp / 2, 1 from ramp on.
double Rise(long long k, int ramp) {
  if (k >= ramp) return 1.0;
  return 0.5 * (1.0 - std::cos(kPi * static_cast<double>(k) / ramp));
}

double VoiceSample(const SynthVoice& v, long long n, const WaveTables& tables) {
  double envelope = Rise(n - v.start, v.ramp);
  if (n >= v.end) envelope *= 1.0 - Rise(n - v.end, v.ramp);
  const long long phase = (n * v.frequency) % static_cast<long long>(tables.sine.size());
  const float wave = v.buzz ? tables.buzz[phase] : tables.sine[phase];
  return envelope * wave;
}

void DropFinishedVoices(ToneSynth& synth) {
  int kept = 0;
  for (int i = 0; i < synth.voiceCount; ++i) {
    const SynthVoice& v = synth.voices[i];
    if (v.end + v.ramp > synth.clock) synth.voices[kept++] = v;
  }
  synth.voiceCount = kept;
}

}  // namespace

double ExactSamples(double ticks) {
  // 48000 samples a second at 18.2 ticks a second: 240000 / 91 per tick.
  return ticks * 240000.0 / 91.0;
}

long long TicksToSamples(SampleClock& clock, double ticks) {
  if (!(ticks > 0)) return 0;
  return RoundSamples(clock, ExactSamples(ticks));
}

long long RoundSamples(SampleClock& clock, double exactSamples) {
  if (!(exactSamples > 0)) return 0;
  const double exact = exactSamples + clock.carry;
  const long long samples = static_cast<long long>(std::floor(exact + 0.5));
  clock.carry = exact - static_cast<double>(samples);
  return samples;
}

int RampSamplesAt(int sampleRate) {
  return std::max(1, (sampleRate * kRampSamples + kSampleRate / 2) / kSampleRate);
}

bool IsAudible(int frequency) {
  return frequency >= 1 && frequency <= 20000;
}

void StartSegment(ToneSynth& synth, const ToneCommand& command) {
  synth.segmentEnd = synth.clock + std::max(0LL, command.samples);
  if (command.samples <= 0 || !IsAudible(command.frequency) ||
      2LL * command.frequency >= synth.rate)
    return;
  DropFinishedVoices(synth);
  if (synth.voiceCount == static_cast<int>(synth.voices.size())) {
    // Only a burst of tones shorter than their own fall gets here; the
    // oldest fading tail gives way.
    std::copy(synth.voices.begin() + 1, synth.voices.end(), synth.voices.begin());
    --synth.voiceCount;
  }
  SynthVoice& v = synth.voices[synth.voiceCount++];
  v.frequency = command.frequency;
  v.start = synth.clock;
  v.end = synth.segmentEnd;
  // A tone shorter than the ramp rises for its whole length and falls as
  // fast, which keeps its half-amplitude length.
  v.ramp = static_cast<int>(std::min<long long>(RampSamplesAt(synth.rate), command.samples));
  v.buzz = command.frequency < kBuzzBelowHz;
}

void CutSegment(ToneSynth& synth) {
  synth.segmentEnd = std::min(synth.segmentEnd, synth.clock);
  for (int i = 0; i < synth.voiceCount; ++i)
    synth.voices[i].end = std::min(synth.voices[i].end, synth.clock);
}

void RenderSamples(ToneSynth& synth, std::int16_t* out, long long count) {
  const WaveTables& tables = Tables(synth.rate);
  for (long long i = 0; out && i < count; ++i) {
    const long long n = synth.clock + i;
    double sum = 0;
    for (int j = 0; j < synth.voiceCount; ++j) {
      const SynthVoice& v = synth.voices[j];
      if (n < v.end + v.ramp) sum += VoiceSample(v, n, tables);
    }
    const double scaled = std::round(sum * kToneLevel * 32767.0);
    out[i] = static_cast<std::int16_t>(std::clamp(scaled, -32768.0, 32767.0));
  }
  synth.clock += count;
  DropFinishedVoices(synth);
}

}  // namespace velmora
