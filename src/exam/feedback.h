// What the practice test tells the user besides its text: the percentage of
// the score box and the sounds of a right answer, a wrong one and a missing
// question.
#pragma once

#include "platform/platform.h"

namespace velmora {

// Answers correct as a whole percentage of questions asked, rounded down,
// worked in single precision as the score box always has: 1 of 3 is 33,
// 2 of 3 is 66. asked is at least 1.
int ScorePercentage(int correct, int asked);

// The five quick notes C E G A G of a right answer.
void PlayRightAnswerTune(Platform& platform);
// The falling buzz of a wrong answer.
void PlayWrongAnswerBuzz(Platform& platform);
// The short low tone of a question number the bank does not hold.
void PlayMissingQuestionTone(Platform& platform);

}  // namespace velmora
