// velmora-cw as its users run it: the WAV it writes is measured from the
// samples at half amplitude and read back as code.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "morse/core/keyer_timing.h"
#include "morse/core/morse_table.h"
#include "support/sound_analysis.h"
#include "support/test_app.h"

namespace velmora {
namespace {

// Reads code back from the tones: characters by the table (a pattern it
// lacks in brackets), a blank for a word gap. Every tone and gap must lie
// within a sample of one of the lengths, given in samples.
struct Reading {
  std::string text;
  double worstError = 0;  // samples
  double pitchLow = 1e9, pitchHigh = 0;
};

Reading ReadCode(const std::vector<ToneSpan>& spans, const MorseTiming& t, int rate) {
  Reading r;
  std::string pattern;
  auto closest = [&r](double length, std::initializer_list<double> lengths) {
    int best = 0, i = 0;
    double error = 1e18;
    for (double nominal : lengths) {
      if (std::fabs(length - nominal) < error) error = std::fabs(length - nominal), best = i;
      ++i;
    }
    r.worstError = std::max(r.worstError, error);
    return best;
  };
  auto endCharacter = [&] {
    std::string symbol = "[" + pattern + "]";
    for (int i = 0; i < kMorseEntries; ++i)
      if (TheMorseTable().pattern[i] == pattern) symbol = TheMorseTable().symbol[i];
    r.text += symbol;
    pattern.clear();
  };
  for (std::size_t i = 0; i < spans.size(); ++i) {
    r.pitchLow = std::min(r.pitchLow, spans[i].frequency);
    r.pitchHigh = std::max(r.pitchHigh, spans[i].frequency);
    pattern += closest(spans[i].Length(), {t.dot * rate, t.dash * rate}) == 0 ? "." : "-";
    if (i + 1 == spans.size()) break;
    const int gap = closest(spans[i + 1].start - spans[i].end,
                            {t.elementGap * rate, t.characterGap * rate, t.wordGap * rate});
    if (gap > 0) endCharacter();
    if (gap == 2) r.text += ' ';
  }
  if (!pattern.empty()) endCharacter();
  return r;
}

class CwToolTest : public testing::TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    tool_ = VELMORA_BINARY_DIR "/velmora-cw";
    if (!std::filesystem::exists(tool_)) GTEST_SKIP() << "velmora-cw is not built";
  }
  // Runs the tool with the arguments (shell words) and standard input from
  // the text; gives its exit status and what it wrote on standard error.
  int Run(const std::string& arguments, const std::string& input, std::string& errors) {
    WriteFile("stdin.txt", input);
    const std::string command = tool_ + " " + arguments + " < stdin.txt 2> stderr.txt";
    const int status = std::system(command.c_str());
    errors = ReadFile("stderr.txt");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  WavData Recording(const std::string& name) {
    WavData wav;
    std::string error;
    EXPECT_TRUE(ReadWavFile(name, wav, error)) << error;
    return wav;
  }
  std::string tool_;
};

TEST_F(CwToolTest, RendersTextWithTheKeyerTimingAndReadsBackAsSent) {
  struct Case {
    const char* what;
    std::string arguments;  // the output is always -o OUT.wav
    std::string input;      // standard input, or the file in.txt
    MorseTiming timing;
    int rate, pitch;
    std::string heard;
    std::string errors;
  };
  const Case cases[] = {
      {"the defaults: 20 wpm, 600 Hz, 48 kHz", "PARIS", "", MorseTimingFor(20, 20), 48000, 600,
       "PARIS", ""},
      {"a file, lower case, a tab and a line end", "-w 35 -f 700 -i in.txt", "cq\tde\nk1abc",
       MorseTimingFor(35, 35), 48000, 700, "CQ DE K1ABC", ""},
      // Below 13 wpm, as code practice: 13 wpm characters, stretched gaps.
      {"standard input at 10 wpm and 8 kHz", "-w 10 -r 8000", "Hi, 73.\n", MorseTimingFor(13, 10),
       8000, 600, "HI, 73.", ""},
      {"prosigns, with a stretched overall speed", "-w 18 -e 10 -r 22050 '<AR> <sk><BT>'", "",
       MorseTimingFor(18, 10), 22050, 600, "[.-.-.] [...-.-]-", ""},
      {"unknown characters", "-- 'A@B#C'", "", MorseTimingFor(20, 20), 48000, 600, "ABC",
       "velmora-cw: skipped 2 characters that Morse code has no sign for\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile("in.txt", c.input);
    std::string errors;
    ASSERT_EQ(Run("-o OUT.wav " + c.arguments, c.input, errors), 0) << errors;
    EXPECT_EQ(errors, c.errors);
    const WavData wav = Recording("OUT.wav");
    EXPECT_EQ(wav.sampleRate, c.rate);
    EXPECT_EQ(wav.channels, 1);
    EXPECT_EQ(wav.bitsPerSample, 16);
    const Reading r = ReadCode(FindToneSpans(wav.samples, wav.sampleRate), c.timing, c.rate);
    EXPECT_EQ(r.text, c.heard);
    EXPECT_LE(r.worstError, 1.0) << "samples off a nominal length";
    EXPECT_NEAR(r.pitchLow, c.pitch, 0.5);
    EXPECT_NEAR(r.pitchHigh, c.pitch, 0.5);
  }
}

TEST_F(CwToolTest, TheLengthsInSamples) {
  // PARIS at 20 wpm: 46 dots of 2880 samples (the word, less its word gap,
  // and the last character gap). The first dot rises through half amplitude
  // half a 5 ms edge after the start.
  std::string errors;
  ASSERT_EQ(Run("-o P.wav PARIS", "", errors), 0) << errors;
  const WavData wav = Recording("P.wav");
  EXPECT_EQ(wav.samples.size(), 46u * 2880);
  const std::vector<ToneSpan> spans = FindToneSpans(wav.samples, wav.sampleRate);
  ASSERT_EQ(spans.size(), 14u);
  EXPECT_NEAR(spans[0].start, 120, 0.1);
  EXPECT_NEAR(spans[0].Length(), 2880, 0.1);
  EXPECT_NEAR(spans[1].Length(), 3 * 2880, 0.1);

  // "PARIS " over and over goes at the speed asked for: each word begins
  // 60 / wpm seconds after the one before, to the sample.
  for (const int wpm : {5, 13, 50}) {
    SCOPED_TRACE(wpm);
    ASSERT_EQ(
        Run("-r 8000 -w " + std::to_string(wpm) + " -o W.wav", "PARIS PARIS PARIS PARIS ", errors),
        0);
    const WavData words = Recording("W.wav");
    const double word = 60.0 / wpm * 8000;
    EXPECT_NEAR(static_cast<double>(words.samples.size()), 4 * word, 0.5);
    const std::vector<ToneSpan> tones = FindToneSpans(words.samples, words.sampleRate);
    ASSERT_EQ(tones.size(), 4 * 14u);
    for (int w = 1; w < 4; ++w) EXPECT_NEAR(tones[14 * w].start - tones[0].start, w * word, 1.0);
  }
}

TEST_F(CwToolTest, BadCommandLinesAndFailures) {
  const struct {
    std::string arguments;
    int status;
    std::string message;
  } cases[] = {
      {"PARIS", 2, "no output file"},
      {"-o X.wav -w 4 E", 2, "-w 4: the speed is a whole number from 5 to 60"},
      {"-o X.wav -w 20x E", 2, "-w 20x"},
      {"-o X.wav -w 20 -e 25 E", 2, "above the character speed"},
      {"-o X.wav -r 1000 E", 2, "-r 1000"},
      {"-o X.wav -r 8000 -f 4000 E", 2, "below half the rate"},
      {"-o X.wav -f 20 E", 2, "-f 20"},
      {"-o X.wav -z E", 2, "unknown option -z"},
      {"-o X.wav -i in.txt E", 2, "not both"},
      {"-o X.wav -w", 2, "-w needs a value"},
      {"-o X.wav -i missing.txt", 1, "cannot read missing.txt"},
      {"-o no/such/dir/X.wav E", 1, "cannot write no/such/dir/X.wav"},
      {"-o X.wav '@#'", 1, "nothing to send"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    std::string errors;
    EXPECT_EQ(Run(c.arguments, "", errors), c.status);
    EXPECT_NE(errors.find(c.message), std::string::npos) << errors;
    EXPECT_EQ(errors.find("usage: velmora-cw") != std::string::npos, c.status == 2) << errors;
    EXPECT_FALSE(std::filesystem::exists("X.wav"));
  }
}

}  // namespace
}  // namespace velmora
