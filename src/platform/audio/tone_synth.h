// The tone generator's arithmetic: tone lengths in whole samples with no
// drift, and the samples themselves. Tones have a raised-cosine rise from
// their start and a fall from their nominal end into what follows, so they
// carry no key clicks and their length at half amplitude is the nominal one.
#pragma once

#include <array>
#include <cstdint>

namespace velmora {

constexpr int kSampleRate = 48000;
// About 5 ms of rise and of fall.
constexpr int kRampSamples = 240;
// The same at another sample rate.
int RampSamplesAt(int sampleRate);
// Below this pitch a tone is given a harmonic-rich waveform, as small
// speakers cannot reproduce the fundamental of a 50 or 100 Hz buzz.
constexpr int kBuzzBelowHz = 150;
// Peak amplitude of a tone, as a fraction of full scale.
constexpr float kToneLevel = 0.5f;

// Turns lengths in clock ticks into whole samples. The rounding error is
// carried into the next length, so any run of tones together is within half
// a sample of its exact length however long it goes on.
struct SampleClock {
  double carry = 0;
};
long long TicksToSamples(SampleClock& clock, double ticks);
// The same for a length already in samples at any rate, fractions allowed.
long long RoundSamples(SampleClock& clock, double exactSamples);
// The exact, unrounded number of samples in a length.
double ExactSamples(double ticks);

// A tone (or a rest) to sound next, already in samples.
struct ToneCommand {
  int frequency = 0;
  long long samples = 0;
};

// Frequencies that make sound. 32767 is the rest; anything above hearing
// would only alias at this sample rate, so it is silent too.
bool IsAudible(int frequency);

// One sounding tone, on the synthesiser's sample timeline.
struct SynthVoice {
  int frequency = 0;
  long long start = 0;  // first sample
  long long end = 0;    // nominal end: the fall begins here
  int ramp = kRampSamples;
  bool buzz = false;
};

// Renders the timeline sample by sample. The phase of every tone follows the
// timeline, so two tones of one pitch that touch join without a seam.
struct ToneSynth {
  int rate = kSampleRate;    // samples a second; tones from half of it up are silent
  long long clock = 0;       // timeline index of the next sample to render
  long long segmentEnd = 0;  // end of the tone or rest in progress
  std::array<SynthVoice, 8> voices{};
  int voiceCount = 0;
};

// True while the tone or rest last started still has samples to render.
inline bool SegmentInProgress(const ToneSynth& synth) {
  return synth.clock < synth.segmentEnd;
}
inline long long SegmentLeft(const ToneSynth& synth) {
  return SegmentInProgress(synth) ? synth.segmentEnd - synth.clock : 0;
}
// Starts a tone or rest at the synthesiser's clock.
void StartSegment(ToneSynth& synth, const ToneCommand& command);
// Ends the tone or rest in progress at the clock, as though it had been
// that long: a tone sounding falls silent from here over its ramp.
void CutSegment(ToneSynth& synth);
// Renders count samples from the clock on, moving it; segments are not
// changed, so past the end of the last one it renders the fall of the last
// tone and then silence. With out null nothing is written: the clock and
// the tones move on as though it were.
void RenderSamples(ToneSynth& synth, std::int16_t* out, long long count);

// Renders count samples, starting each next tone or rest that next(command)
// hands over as the one before it ends; when next has nothing the output
// idles in silence. Gives how many of the samples belonged to tones and
// rests handed over (the rest were idle). out may be null, as for
// RenderSamples.
template <typename NextCommand>
long long RenderStream(ToneSynth& synth, std::int16_t* out, long long count, NextCommand&& next) {
  long long done = 0, booked = 0;
  while (done < count) {
    if (!SegmentInProgress(synth)) {
      ToneCommand command;
      if (next(command)) {
        StartSegment(synth, command);
        continue;
      }
      RenderSamples(synth, out ? out + done : nullptr, count - done);
      break;
    }
    const long long n = count - done < SegmentLeft(synth) ? count - done : SegmentLeft(synth);
    RenderSamples(synth, out ? out + done : nullptr, n);
    done += n;
    booked += n;
  }
  return booked;
}

}  // namespace velmora
