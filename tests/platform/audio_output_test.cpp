// The outputs in real time: AudioPlay holds the program back to about 50 ms
// ahead of the sound, the WAV output records exactly what was asked for,
// tones waiting in that lead can be taken back or silenced, and every
// failure falls back to timed silence with a notice.
#include "platform/audio/audio_output.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <time.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/audio/tone_synth.h"
#include "support/sound_analysis.h"
#include "support/test_app.h"

namespace velmora {
namespace {

using AudioOutputTest = testing::TempDirTest;

struct Step {
  int frequency;
  double ticks;
};
// About a third of a second: tone, rest, tone, rest.
const std::vector<Step> kSteps = {{600, 2.0}, {32767, 1.0}, {600, 1.5}, {32767, 0.5}};

// Plays the steps; gives the seconds they took and checks the lead after
// each one.
double PlaySteps(AudioOutput& out, const std::vector<Step>& steps) {
  const double begin = MonotonicSeconds();
  for (const Step& s : steps) {
    AudioPlay(out, s.frequency, s.ticks);
    EXPECT_LE(out.queueEnd - MonotonicSeconds(), kAudioLeadSeconds + 0.002);
  }
  return MonotonicSeconds() - begin;
}

TEST_F(AudioOutputTest, SilentAndRecordingOutputsKeepTime) {
  double total = 0;
  for (const Step& s : kSteps) total += s.ticks / 18.2;
  for (const std::string setting : {"none", "wav:rec.wav"}) {
    AudioOutput out;
    AudioOpen(out, setting);
    EXPECT_EQ(out.notice, "") << setting;
    const double took = PlaySteps(out, kSteps);
    EXPECT_GE(took, total - kAudioLeadSeconds - 0.001) << setting;
    EXPECT_LT(took, total + 0.2) << setting;
    AudioPlay(out, 600, 0);  // nothing at all
    const double soundEnd = out.queueEnd;
    AudioClose(out);
    // Closing waits for the last of the sound.
    EXPECT_GE(MonotonicSeconds(), soundEnd);
  }
}

TEST_F(AudioOutputTest, TheRecordingHoldsEachToneToTheSampleAndTheIdleTimeBetween) {
  AudioOutput out;
  AudioOpen(out, "wav:rec.wav");
  PlaySteps(out, kSteps);
  // The program does something else for a while; then one more tone.
  AudioDrain(out);
  const timespec idle{0, 100'000'000};
  nanosleep(&idle, nullptr);
  AudioPlay(out, 600, 1.092f);
  AudioClose(out);

  WavData wav;
  std::string error;
  ASSERT_TRUE(ReadWavFile("rec.wav", wav, error)) << error;
  EXPECT_EQ(wav.sampleRate, kSampleRate);
  const std::vector<ToneSpan> spans = FindToneSpans(wav.samples, wav.sampleRate);
  ASSERT_EQ(spans.size(), 3u);
  SampleClock lengths;
  std::vector<long long> n;
  for (const Step& s : kSteps) n.push_back(TicksToSamples(lengths, s.ticks));
  EXPECT_NEAR(spans[0].Length(), n[0], 0.1);
  EXPECT_NEAR(spans[1].start - spans[0].end, n[1], 0.1);
  EXPECT_NEAR(spans[1].Length(), n[2], 0.1);
  EXPECT_NEAR(spans[2].Length(), TicksToSamples(lengths, 1.092f), 0.1);
  EXPECT_NEAR(spans[0].frequency, 600, 0.05);
  // The idle spell is in the recording, in real time.
  const double gap = (spans[2].start - spans[1].end - n[3]) / kSampleRate;
  EXPECT_GT(gap, 0.1);
  EXPECT_LT(gap, 0.25);
  // The recording ends with the last tone's fall.
  EXPECT_NEAR(static_cast<double>(wav.samples.size()) - spans[2].end, kRampSamples / 2.0, 1.0);
}

void SleepFor(double seconds) {
  const timespec pause{0, static_cast<long>(seconds * 1e9)};
  nanosleep(&pause, nullptr);
}

TEST_F(AudioOutputTest, TonesTakenBackBeforeTheyBeginLeaveNoTraceInTheRecording) {
  AudioOutput out;
  AudioOpen(out, "wav:rec.wav");
  // Half a second of tone sounds while a rest and a tone wait behind it.
  AudioQueue(out, 600, 9.1);
  SleepFor(0.02);
  AudioQueue(out, 32767, 1.0);
  AudioQueue(out, 800, 1.5);
  EXPECT_EQ(AudioTakeBack(out), 2);
  EXPECT_EQ(AudioTakeBack(out), 0);
  // What goes in their place follows the first tone as though they had
  // never been queued, to the sample.
  AudioQueue(out, 32767, 0.5);
  AudioQueue(out, 1000, 1.092f);
  double wakeAt = 0;
  while (!AudioRoom(out, wakeAt)) SleepFor(0.005);
  AudioClose(out);

  WavData wav;
  std::string error;
  ASSERT_TRUE(ReadWavFile("rec.wav", wav, error)) << error;
  const std::vector<ToneSpan> spans = FindToneSpans(wav.samples, wav.sampleRate);
  ASSERT_EQ(spans.size(), 2u);
  SampleClock lengths;
  const long long first = TicksToSamples(lengths, 9.1), rest = TicksToSamples(lengths, 0.5);
  EXPECT_NEAR(spans[0].Length(), first, 0.1);
  EXPECT_NEAR(spans[0].frequency, 600, 0.05);
  EXPECT_NEAR(spans[1].start - spans[0].end, rest, 0.1);
  EXPECT_NEAR(spans[1].Length(), TicksToSamples(lengths, 1.092f), 0.1);
  EXPECT_NEAR(spans[1].frequency, 1000, 0.05);
}

TEST_F(AudioOutputTest, SilenceEndsTheToneSoundingAtOnce) {
  for (const std::string setting : {"none", "wav:rec.wav"}) {
    SCOPED_TRACE(setting);
    AudioOutput out;
    AudioOpen(out, setting);
    const double opened = out.queueEnd;
    AudioQueue(out, 600, 9.1);
    AudioQueue(out, 32767, 1.0);
    AudioQueue(out, 800, 9.1);
    SleepFor(0.1);
    const double at = MonotonicSeconds();
    AudioSilence(out);
    // Nothing is left to wait for.
    EXPECT_LE(out.queueEnd, MonotonicSeconds() + 1e-4);
    double wakeAt = 0;
    EXPECT_TRUE(AudioRoom(out, wakeAt));
    AudioClose(out);
    if (setting == "none") continue;

    WavData wav;
    std::string error;
    ASSERT_TRUE(ReadWavFile("rec.wav", wav, error)) << error;
    const std::vector<ToneSpan> spans = FindToneSpans(wav.samples, wav.sampleRate);
    ASSERT_EQ(spans.size(), 1u);
    // The tone falls from the moment of the call: half way down half a
    // ramp later, silent a ramp later.
    const double cut = (at - opened) * kSampleRate;
    EXPECT_NEAR(spans[0].end, cut + kRampSamples / 2.0, 0.001 * kSampleRate);
    std::size_t last = wav.samples.size();
    while (last > 0 && wav.samples[last - 1] == 0) --last;
    EXPECT_LE(static_cast<double>(last), cut + kRampSamples + 0.001 * kSampleRate);
  }
}

TEST_F(AudioOutputTest, WhatCannotBeOpenedIsTimedSilenceWithANotice) {
  for (const std::string setting : {"wav:", "wav:no/such/dir/rec.wav"}) {
    AudioOutput out;
    AudioOpen(out, setting);
    EXPECT_NE(out.notice.find("no sound"), std::string::npos) << out.notice;
    EXPECT_EQ(out.notice.find('\n'), std::string::npos);
    const double took = PlaySteps(out, {{600, 2.0}});
    EXPECT_GE(took, 2.0 / 18.2 - kAudioLeadSeconds - 0.001);
    AudioClose(out);
  }
}

TEST_F(AudioOutputTest, TheSoundLibrariesPrintNothingOnTheTerminal) {
  // Standard error is the terminal the screen is drawn on. Without a sound
  // card the libraries have plenty to say; none of it may get through.
  const int saved = dup(STDERR_FILENO);
  const int capture = open("stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(capture, 0);
  dup2(capture, STDERR_FILENO);
  close(capture);
  AudioOutput out;
  AudioOpen(out, "bogus");  // an unknown setting is taken as auto
  AudioPlay(out, 600, 0.5);
  AudioClose(out);
  dup2(saved, STDERR_FILENO);
  close(saved);
  EXPECT_EQ(ReadFile("stderr.txt"), "");
  // Whether a device was found or not, there is one line to say about it.
  EXPECT_FALSE(out.notice.empty());
  EXPECT_EQ(out.notice.find('\n'), std::string::npos);
}

}  // namespace
}  // namespace velmora
