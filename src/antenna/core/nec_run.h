// Running nec2c on a deck as a child process with a time limit, and the
// whole analysis of a design from deck to figures.
#pragma once

#include <string>

#include "antenna/core/nec_analysis.h"
#include "antenna/core/nec_deck.h"

namespace velmora {

struct NecRunOptions {
  std::string program = "nec2c";  // looked up on PATH unless it holds a "/"
  int timeoutMs = 10000;
};

enum class NecStatus { kOk, kMissing, kFailed, kTimedOut };

struct NecRun {
  NecStatus status = NecStatus::kFailed;
  std::string output;  // nec2c's output file, when it ran to the end
  std::string notice;  // one line saying what went wrong
};

// The program's path on PATH, or empty when there is none to run.
std::string FindProgram(const std::string& program);

// Runs the program on the deck, its output going to a temporary file that
// is read and removed; the child is killed when the time is up.
NecRun RunNec(const std::string& deckPath, const NecRunOptions& options = {});

struct NecReport {
  bool ok = false;
  std::string notice;  // one line when not ok
  NecAnalysis analysis;
};

// Writes the model to deckPath, runs nec2c on it and analyzes what it says.
NecReport AnalyzeWithNec(const NecModel& model, const std::string& deckPath,
                         const NecRunOptions& options = {});

}  // namespace velmora
