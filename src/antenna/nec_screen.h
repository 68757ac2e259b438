// The NEC-2 analysis offered on the calculators' result screens.
#pragma once

#include <string>

#include "antenna/core/nec_analysis.h"
#include "antenna/core/nec_deck.h"
#include "app/app.h"

namespace velmora {

// Waits for a key under the result with "Press any key" on row 25 and the
// N hint beside it. N writes the model to deckName, runs nec2c and shows
// the analysis until a key; without nec2c, or when it fails, one line on
// row 25 says so until a key. Any other key returns at once.
void OfferNecAnalysis(App& app, const NecModel& model, const std::string& deckName);

// The analysis screen: the figures, the SWR across the band and the
// azimuth pattern.
void ShowNecAnalysis(App& app, const NecModel& model, const NecAnalysis& analysis);

}  // namespace velmora
