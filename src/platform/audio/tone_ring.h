// Tones handed from the program's thread to the audio thread: one writer,
// one reader, no locks. Unlike a plain queue, the writer can take back what
// the reader has not taken yet, so that a tone waiting ahead of the sound
// can still be changed.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>

#include "platform/audio/tone_synth.h"

namespace velmora {

struct ToneRing {
  static constexpr std::size_t kSlots = 1024;
  // A slot the reader may be reading while the writer, having taken the
  // ring back, fills it again: the reader then notices and drops what it
  // read, and the atomics keep that read well defined.
  struct Slot {
    std::atomic<int> frequency{0};
    std::atomic<long long> samples{0};
  };
  std::array<Slot, kSlots> slots{};
  std::atomic<std::size_t> head{0};  // moved by the writer only
  std::atomic<std::size_t> tail{0};  // moved by the reader, and by a take-back
};

// The writer's side. False when the ring is full.
bool RingPut(ToneRing& ring, const ToneCommand& command);
// Takes back every command the reader has not taken; gives how many and
// adds their samples to samples.
std::size_t RingTakeBack(ToneRing& ring, long long& samples);
// Commands put and not yet taken by either side.
std::size_t RingWaiting(const ToneRing& ring);

// The reader's side: the oldest command, false when there is none.
bool RingTake(ToneRing& ring, ToneCommand& command);

}  // namespace velmora
