// Code practice: a text file or random groups sent as tones while the
// characters appear in the practice window; and the Koch trainer.
#pragma once

#include "app/app.h"

namespace velmora {

void RunTextCode(App& app);    // Code > TEXT CODE
void RunRandomCode(App& app);  // Code > RANDOM CODE
// Groups of the lesson's characters to copy by ear, checked and kept per
// operator in the history.
void RunKochTrainer(App& app);  // Code > KOCH TRAINER

}  // namespace velmora
