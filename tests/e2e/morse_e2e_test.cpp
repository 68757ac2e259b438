// Random code at 20 words per minute from the real program, recorded into a
// WAV file and measured from the samples at half amplitude: the pitch, the
// dots and dashes, and the gaps between elements, characters and words.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <string>
#include <vector>

#include "e2e/pty_harness.h"
#include "support/sound_analysis.h"

namespace velmora {
namespace {

using e2e::PtyTerminal;
namespace keys = e2e::keys;

constexpr const char* kF8 = "\x1b[19~";

long long FileSize(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 ? static_cast<long long>(st.st_size) : -1;
}

// At 20 words per minute a dot is 60 ms: 2880 samples at 48 kHz.
constexpr double kDot = 2880;

bool Near(double samples, double nominal) {
  return std::fabs(samples - nominal) <= 1.0;
}

TEST(MorseE2E, RandomCodeAt20WpmMeasuredFromTheRecording) {
  PtyTerminal term({25, 80, {"VELMORA_AUDIO=wav:code.wav"}, "", "", {}});
  ASSERT_TRUE(term.Start());
  ASSERT_TRUE(term.WaitForRowText(1, " MAIN MENU:"));
  ASSERT_TRUE(term.WaitForQuiet());

  ASSERT_TRUE(e2e::StartRandomCode(term)) << term.ScreenText();
  for (int i = 0; i < 10; ++i) term.Send(keys::kRight);
  ASSERT_TRUE(term.WaitForRowText(5, " WPM:  20 ")) << term.ScreenText();
  EXPECT_NE(term.RowText(6).find("FREQ:  600 "), std::string::npos);

  // Fourteen seconds of code (two groups or more), as the recording grows
  // in real time.
  const std::string wavPath = term.Dir() + "/code.wav";
  const long long from = FileSize(wavPath);
  ASSERT_GT(from, 44);
  ASSERT_TRUE(term.WaitUntil([&] { return FileSize(wavPath) >= from + 14 * 96000; }, 30000));
  // The characters appear on the screen as they are sent.
  EXPECT_NE(term.RowText(10).substr(5, 5), "     ");
  term.Send(kF8);
  ASSERT_TRUE(term.WaitUntil([&] { return term.RowText(3).find("Zibbet") == std::string::npos; }));
  ASSERT_TRUE(term.WaitForQuiet());
  EXPECT_TRUE(e2e::QuitFromMainMenu(term));

  WavData wav;
  std::string error;
  ASSERT_TRUE(ReadWavFile(wavPath, wav, error)) << error;
  ASSERT_EQ(wav.sampleRate, 48000);
  std::vector<ToneSpan> spans = FindToneSpans(wav.samples, wav.sampleRate);
  // F8 silences the tone it comes in: the last tone may be cut short.
  if (!spans.empty()) spans.pop_back();
  // The code began at 10 words per minute until the speed keys were taken:
  // measure from the last tone that is neither a 20 wpm dot nor dash on.
  std::size_t first = 0;
  for (std::size_t i = 0; i < spans.size(); ++i)
    if (!Near(spans[i].Length(), kDot) && !Near(spans[i].Length(), 3 * kDot)) first = i + 1;
  ASSERT_GT(spans.size(), first + 40) << "too little code at 20 wpm";

  int dots = 0, dashes = 0, elementGaps = 0, characterGaps = 0, wordGaps = 0;
  int charactersInGroup = 0;
  bool groupStarted = false;
  for (std::size_t i = first; i < spans.size(); ++i) {
    EXPECT_NEAR(spans[i].frequency, 600, 0.1) << i;
    const double length = spans[i].Length();
    if (Near(length, kDot)) ++dots;
    if (Near(length, 3 * kDot)) ++dashes;
    if (i + 1 == spans.size()) break;
    // The silence after each element is a dot, after a character three
    // dots, after a word seven: PARIS timing.
    const double gap = spans[i + 1].start - spans[i].end;
    if (Near(gap, kDot)) {
      ++elementGaps;
    } else if (Near(gap, 3 * kDot)) {
      ++characterGaps;
      ++charactersInGroup;
    } else if (Near(gap, 7 * kDot)) {
      ++wordGaps;
      // Between two word gaps lie five characters.
      if (groupStarted) {
        EXPECT_EQ(charactersInGroup + 1, 5) << "group ending at tone " << i;
      }
      groupStarted = true;
      charactersInGroup = 0;
    } else {
      ADD_FAILURE() << "gap of " << gap << " samples after tone " << i;
    }
  }
  const int tones = static_cast<int>(spans.size() - first);
  EXPECT_EQ(dots + dashes, tones) << "every tone a dot (60 ms) or a dash (180 ms)";
  EXPECT_GT(dots, 5);
  EXPECT_GT(dashes, 5);
  EXPECT_GT(elementGaps, 10);
  EXPECT_GT(characterGaps, 5);
  EXPECT_GE(wordGaps, 2);
}

TEST(MorseE2E, AFileSizeLimitStopsTheRecordingNotTheProgram) {
  // About two seconds of sound fit.
  e2e::TerminalOptions options{25, 80, {"VELMORA_AUDIO=wav:code.wav"}, "", ""};
  options.fileSizeLimit = 200000;
  PtyTerminal term(options);
  ASSERT_TRUE(term.Start());
  ASSERT_TRUE(term.WaitForRowText(1, " MAIN MENU:"));
  ASSERT_TRUE(e2e::StartRandomCode(term)) << term.ScreenText();
  const std::string wavPath = term.Dir() + "/code.wav";
  ASSERT_TRUE(term.WaitUntil([&] { return FileSize(wavPath) > 150000; }, 10000));
  // Well past the limit the code still goes out and the keys still act.
  term.Pump(1500);
  ASSERT_TRUE(term.Running()) << FileSize(term.Dir() + "/code.wav") << term.ScreenText();
  const std::string shown = term.RowText(10);
  ASSERT_TRUE(term.WaitUntil([&] { return term.RowText(10) != shown; }, 5000)) << term.ScreenText();
  term.Send(kF8);
  ASSERT_TRUE(term.WaitUntil([&] { return term.RowText(3).find("Zibbet") == std::string::npos; }));
  ASSERT_TRUE(term.WaitForQuiet());
  EXPECT_TRUE(e2e::QuitFromMainMenu(term));
  // Said once the program has left the screen.
  EXPECT_NE(term.ScreenText().find("the recording in code.wav stopped"), std::string::npos)
      << term.ScreenText();
  EXPECT_LE(FileSize(wavPath), 200000);
  WavData wav;
  std::string error;
  EXPECT_TRUE(ReadWavFile(wavPath, wav, error)) << error;
}

}  // namespace
}  // namespace velmora
