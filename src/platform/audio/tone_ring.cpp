#include "platform/audio/tone_ring.h"

namespace velmora {

bool RingPut(ToneRing& ring, const ToneCommand& command) {
  const std::size_t h = ring.head.load(std::memory_order_relaxed);
  if (h - ring.tail.load(std::memory_order_acquire) >= ToneRing::kSlots) return false;
  ToneRing::Slot& slot = ring.slots[h % ToneRing::kSlots];
  slot.frequency.store(command.frequency, std::memory_order_relaxed);
  slot.samples.store(command.samples, std::memory_order_relaxed);
  ring.head.store(h + 1, std::memory_order_release);
  return true;
}

std::size_t RingTakeBack(ToneRing& ring, long long& samples) {
  const std::size_t h = ring.head.load(std::memory_order_relaxed);
  std::size_t t = ring.tail.load(std::memory_order_acquire);
  // Moving the tail up to the head claims the rest; a reader that took one
  // meanwhile moved the tail itself, and the exchange tries again from there.
  while (t != h && !ring.tail.compare_exchange_weak(t, h, std::memory_order_acq_rel,
                                                    std::memory_order_acquire)) {
  }
  for (std::size_t i = t; i != h; ++i)
    samples += ring.slots[i % ToneRing::kSlots].samples.load(std::memory_order_relaxed);
  return h - t;
}

std::size_t RingWaiting(const ToneRing& ring) {
  return ring.head.load(std::memory_order_relaxed) - ring.tail.load(std::memory_order_acquire);
}

bool RingTake(ToneRing& ring, ToneCommand& command) {
  std::size_t t = ring.tail.load(std::memory_order_acquire);
  for (;;) {
    if (t == ring.head.load(std::memory_order_acquire)) return false;
    const ToneRing::Slot& slot = ring.slots[t % ToneRing::kSlots];
    command.frequency = slot.frequency.load(std::memory_order_relaxed);
    command.samples = slot.samples.load(std::memory_order_relaxed);
    // Only the move of the tail makes the command this reader's; when the
    // writer took the ring back first, t is reloaded and looked at again.
    if (ring.tail.compare_exchange_weak(t, t + 1, std::memory_order_acq_rel,
                                        std::memory_order_acquire))
      return true;
  }
}

}  // namespace velmora
