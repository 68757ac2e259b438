#include "exam/feedback.h"

#include <cmath>

namespace velmora {

namespace {

// A note of the tune is a sixteenth at 120 quarters a minute, 50 units of
// 1/22 tick: it sounds for seven eighths of that (43 units) and is silent
// for one eighth (6 units), the rest being the inaudible 32767 Hz.
constexpr double kNoteTicks = 43.0 / 22.0;
constexpr double kNoteGapTicks = 6.0 / 22.0;
constexpr int kRest = 32767;
constexpr int kTuneHz[] = {1047, 1319, 1568, 1760, 1568};  // C E G A G

}  // namespace

int ScorePercentage(int correct, int asked) {
  // Each step is rounded to single precision on its own, so that 2 of 3
  // gives 66.66667 and never creeps up to 67.
  const volatile float quotient = static_cast<float>(correct) / static_cast<float>(asked);
  const volatile float percent = quotient * 100.0f;
  return static_cast<int>(std::floor(percent));
}

void PlayRightAnswerTune(Platform& platform) {
  for (int hz : kTuneHz) {
    platform.PlayTone(hz, kNoteTicks);
    platform.PlayTone(kRest, kNoteGapTicks);
  }
}

void PlayWrongAnswerBuzz(Platform& platform) {
  platform.PlayTone(100, 2);
  platform.PlayTone(50, 4);
}

void PlayMissingQuestionTone(Platform& platform) {
  platform.PlayTone(50, 1);
}

}  // namespace velmora
