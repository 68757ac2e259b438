// The tone generator's arithmetic: lengths to the sample with no drift, the
// raised-cosine edges at the right places, the waveforms and the idle
// stream.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdlib>
#include <random>
#include <vector>

#include "platform/audio/tone_synth.h"

namespace velmora {
namespace {

TEST(TicksToSamples, ExactToTheSampleWithoutDrift) {
  {
    SampleClock c;
    EXPECT_EQ(TicksToSamples(c, 18.2), 48000);   // one second
    EXPECT_EQ(TicksToSamples(c, 1.092f), 2880);  // a dot at 20 words per minute: 60 ms
    EXPECT_EQ(TicksToSamples(c, 0), 0);
    EXPECT_EQ(TicksToSamples(c, -3), 0);
  }
  {
    // One tick is 2637.36 samples: the lengths alternate so that the sum
    // stays on the exact value.
    SampleClock c;
    long long sum = 0;
    for (int i = 1; i <= 91; ++i) {
      const long long n = TicksToSamples(c, 1.0);
      EXPECT_TRUE(n == 2637 || n == 2638) << n;
      sum += n;
      EXPECT_LE(std::fabs(static_cast<double>(sum) - ExactSamples(i)), 0.5) << i;
    }
    EXPECT_EQ(sum, 240000);
  }
  // A long practice of mixed lengths: every tone within a sample of its
  // exact length, and the total within half a sample.
  SampleClock c;
  std::mt19937 random(5);
  const float lengths[] = {1.68f, 5.04f, 9.912f, 29.736f, 0.4368f, 1.3104f, 0.8736f, 19.152f};
  long long count[8] = {}, sum = 0;
  for (int i = 0; i < 200000; ++i) {
    const int which = static_cast<int>(random() % 8);
    const long long n = TicksToSamples(c, lengths[which]);
    EXPECT_LT(std::fabs(static_cast<double>(n) - ExactSamples(lengths[which])), 1.0);
    ++count[which];
    sum += n;
  }
  long double exact = 0;
  for (int i = 0; i < 8; ++i)
    exact += count[i] * static_cast<long double>(lengths[i]) * 240000 / 91;
  EXPECT_LE(std::fabs(static_cast<long double>(sum) - exact), 0.5L)
      << "after " << exact / 48000 << " s";
}

// Renders a sequence of tones and rests, lengths in samples, with the tail
// that follows the last one.
std::vector<std::int16_t> Render(const std::vector<ToneCommand>& commands, long long tail = 600,
                                 int rate = kSampleRate) {
  ToneSynth synth;
  synth.rate = rate;
  std::size_t next = 0;
  long long total = tail;
  for (const ToneCommand& c : commands) total += c.samples;
  std::vector<std::int16_t> out(static_cast<std::size_t>(total));
  RenderStream(synth, out.data(), total, [&](ToneCommand& c) {
    if (next == commands.size()) return false;
    c = commands[next++];
    return true;
  });
  return out;
}

constexpr int kRest = 32767;
const int kFull = static_cast<int>(std::lround(kToneLevel * 32767.0));
const int kHalf = static_cast<int>(std::lround(kToneLevel * 32767.0 / 2));

TEST(ToneSynth, EdgesRiseFromTheStartAndFallFromTheNominalEnd) {
  // A 12 kHz tone has a period of four samples: every odd sample sits on a
  // crest and shows the envelope itself. The start and the lengths are
  // chosen so that both half-amplitude points fall on crests.
  for (long long length : {2880LL, 200LL, 120LL}) {
    const long long start = 1001, end = start + length;
    const auto x = Render({{kRest, start}, {12000, length}, {kRest, 2001}});
    // A tone shorter than the ramp rises for its whole length.
    const long long ramp = std::min<long long>(kRampSamples, length);
    for (long long n = 0; n <= start; ++n) ASSERT_EQ(x[n], 0) << n;
    // Half amplitude half a ramp after the start and half a ramp after the
    // nominal end, so the length at half amplitude is the nominal length.
    EXPECT_EQ(std::abs(x[start + ramp / 2]), kHalf) << length;
    EXPECT_EQ(std::abs(x[end + ramp / 2]), kHalf) << length;
    int previous = 0;
    for (long long n = start + 2; n < start + ramp; n += 2) {
      EXPECT_GT(std::abs(x[n]), previous) << n;
      previous = std::abs(x[n]);
    }
    for (long long n = start + ramp; n <= end; n += 2) ASSERT_EQ(std::abs(x[n]), kFull) << n;
    previous = kFull;
    for (long long n = end + 2; n < end + ramp; n += 2) {
      EXPECT_LT(std::abs(x[n]), previous) << n;
      previous = std::abs(x[n]);
    }
    for (long long n = end + ramp; n < static_cast<long long>(x.size()); ++n)
      ASSERT_EQ(x[n], 0) << n;
  }
}

TEST(ToneSynth, OtherRatesKeepTheFiveMillisecondEdgesAndStayBelowHalfTheRate) {
  // At 8 kHz the edges are 40 samples; a 2 kHz tone shows its envelope on
  // every odd sample.
  EXPECT_EQ(RampSamplesAt(8000), 40);
  EXPECT_EQ(RampSamplesAt(22050), 110);
  EXPECT_EQ(RampSamplesAt(96000), 480);
  const long long start = 1001, length = 800, end = start + length;
  const auto x = Render({{kRest, start}, {2000, length}, {kRest, 1000}}, 0, 8000);
  EXPECT_EQ(x[start], 0);
  EXPECT_EQ(std::abs(x[start + 20]), kHalf);
  EXPECT_EQ(std::abs(x[start + 40]), kFull);
  EXPECT_EQ(std::abs(x[end + 20]), kHalf);
  for (long long n = end + 40; n < static_cast<long long>(x.size()); ++n) ASSERT_EQ(x[n], 0) << n;
  // A pitch at half the rate or above would only alias.
  for (int f : {4000, 5000}) {
    const auto high = Render({{f, 4000}}, 0, 8000);
    for (std::int16_t v : high) ASSERT_EQ(v, 0) << f;
  }
}

TEST(ToneSynth, TonesOfOnePitchThatTouchJoinWithoutASeam) {
  const auto x = Render({{12000, 4801}, {12000, 4800}});
  for (long long n = 241; n < 9601; n += 2) ASSERT_NEAR(std::abs(x[n]), kFull, 1) << n;
}

TEST(ToneSynth, RestsAndPitchesAboveHearingAreSilent) {
  for (int f : {kRest, 20001, 24000, 30000}) {
    const auto x = Render({{f, 5000}});
    for (std::int16_t v : x) ASSERT_EQ(v, 0) << f;
  }
  const auto x = Render({{600, 0}, {600, 480}}, 0);
  EXPECT_EQ(x.size(), 480u);
}

// The strength of the harmonic h of a steady tone, relative to the
// fundamental.
double Harmonic(const std::vector<std::int16_t>& x, int frequency, int h, long long from,
                long long count) {
  std::complex<double> fundamental = 0, harmonic = 0;
  for (long long n = from; n < from + count; ++n) {
    const double t = 2 * M_PI * frequency * static_cast<double>(n) / kSampleRate;
    fundamental += static_cast<double>(x[n]) * std::polar(1.0, -t);
    harmonic += static_cast<double>(x[n]) * std::polar(1.0, -h * t);
  }
  return std::abs(harmonic) / std::abs(fundamental);
}

TEST(ToneSynth, LowTonesBuzzWithHarmonicsAndMorseTonesArePure) {
  // Whole seconds of steady tone, past the rise.
  const auto buzz50 = Render({{50, 96000}});
  const auto buzz100 = Render({{100, 96000}});
  const auto sine = Render({{600, 96000}});
  for (int h : {3, 5, 7}) {
    EXPECT_GT(Harmonic(buzz50, 50, h, 48000, 48000), 0.05) << h;
    EXPECT_GT(Harmonic(buzz100, 100, h, 48000, 48000), 0.05) << h;
    EXPECT_LT(Harmonic(sine, 600, h, 48000, 48000), 0.001) << h;
  }
  // The buzz is no louder than the sine.
  int peak = 0;
  for (std::int16_t v : buzz50) peak = std::max(peak, std::abs(static_cast<int>(v)));
  EXPECT_LE(peak, kFull);
}

TEST(ToneSynth, AnEmptyQueueIdlesAfterTheLastFall) {
  ToneSynth synth;
  std::vector<std::int16_t> out(10000);
  int handed = 0;
  auto once = [&](ToneCommand& c) {
    if (handed++) return false;
    c = {600, 2000};
    return true;
  };
  EXPECT_EQ(RenderStream(synth, out.data(), 10000, once), 2000);
  EXPECT_NE(out[2100], 0);
  for (int n = 2000 + kRampSamples; n < 10000; ++n) ASSERT_EQ(out[n], 0) << n;
  // The next tone starts where the stream is now, not where the last ended.
  handed = 0;
  EXPECT_EQ(RenderStream(synth, out.data(), 100, once), 100);
  EXPECT_EQ(synth.segmentEnd, 12000);
  EXPECT_EQ(out[0], 0);
  EXPECT_NE(out[99], 0);
}

}  // namespace
}  // namespace velmora
