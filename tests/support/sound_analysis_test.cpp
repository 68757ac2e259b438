// The measurement of recorded code against the lengths that were asked
// for: it must see the synthesiser's half-amplitude lengths to a small
// fraction of a sample, or it could not tell a one-sample error.
#include "support/sound_analysis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/audio/tone_synth.h"

namespace velmora {
namespace {

struct Keyed {
  std::vector<std::int16_t> samples;
  std::vector<double> toneStarts, toneLengths;  // nominal, in samples
};

// Renders tones (positive lengths) and rests (negative), in ticks, at the
// given pitch, lengths rounded as the output rounds them.
Keyed Record(const std::vector<double>& ticks, int pitch) {
  SampleClock lengths;
  std::vector<ToneCommand> commands{{32767, 4800}};
  Keyed k;
  long long at = 4800;
  for (double t : ticks) {
    const long long n = TicksToSamples(lengths, std::fabs(t));
    commands.push_back({t > 0 ? pitch : 32767, n});
    if (t > 0) {
      k.toneStarts.push_back(static_cast<double>(at));
      k.toneLengths.push_back(static_cast<double>(n));
    }
    at += n;
  }
  commands.push_back({32767, 4800});
  ToneSynth synth;
  std::size_t next = 0;
  k.samples.resize(static_cast<std::size_t>(at + 4800));
  RenderStream(synth, k.samples.data(), at + 4800, [&](ToneCommand& c) {
    if (next == commands.size()) return false;
    c = commands[next++];
    return true;
  });
  return k;
}

TEST(FindToneSpans, MeasuresLengthsGapsAndPitch) {
  // Dots, dashes and their rests at 50, 20, 13 and 5 words per minute.
  const struct {
    double dot, gapUnit;
    int pitch;
  } speeds[] = {
      {0.4368f, 0.4368f, 600}, {1.092f, 1.092f, 731}, {1.68f, 1.68f, 543}, {1.68f, 19.152f, 1086}};
  for (const auto& s : speeds) {
    const double dash = 3 * s.dot, charRest = 2 * s.gapUnit;
    const Keyed k = Record({s.dot, -s.dot, dash, -s.dot, -charRest, dash, -s.dot, s.dot, -s.dot,
                            -charRest, -6 * s.gapUnit, s.dot, -s.dot, -charRest},
                           s.pitch);
    const std::vector<ToneSpan> spans = FindToneSpans(k.samples, kSampleRate);
    ASSERT_EQ(spans.size(), k.toneLengths.size()) << s.dot;
    for (std::size_t i = 0; i < spans.size(); ++i) {
      // The half-amplitude points lie half a ramp after the start and after
      // the nominal end.
      EXPECT_NEAR(spans[i].start, k.toneStarts[i] + kRampSamples / 2.0, 0.05) << i;
      EXPECT_NEAR(spans[i].Length(), k.toneLengths[i], 0.05) << i << " at dot " << s.dot;
      EXPECT_NEAR(spans[i].frequency, s.pitch, 0.05) << i;
    }
  }
}

TEST(FindToneSpans, SilenceHasNoTones) {
  EXPECT_TRUE(FindToneSpans(std::vector<std::int16_t>(48000, 0), kSampleRate).empty());
  EXPECT_TRUE(FindToneSpans({}, kSampleRate).empty());
}

}  // namespace
}  // namespace velmora
