// The queue of tones between the program's thread and the audio thread:
// the writer can take back what the reader has not taken, and a command is
// never both taken and taken back, however the two threads meet.
#include "platform/audio/tone_ring.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace velmora {
namespace {

TEST(ToneRing, TakesInOrderAndGivesBackWhatWasNotTaken) {
  ToneRing ring;
  for (long long n = 1; n <= 3; ++n) ASSERT_TRUE(RingPut(ring, {600, n * 100}));
  ToneCommand c;
  ASSERT_TRUE(RingTake(ring, c));
  EXPECT_EQ(c.samples, 100);
  long long samples = 0;
  EXPECT_EQ(RingTakeBack(ring, samples), 2u);
  EXPECT_EQ(samples, 500);
  EXPECT_EQ(RingWaiting(ring), 0u);
  EXPECT_FALSE(RingTake(ring, c));
  EXPECT_EQ(RingTakeBack(ring, samples), 0u);
  // The ring goes on after a take-back.
  ASSERT_TRUE(RingPut(ring, {800, 7}));
  ASSERT_TRUE(RingTake(ring, c));
  EXPECT_EQ(c.frequency, 800);
  EXPECT_EQ(c.samples, 7);
}

TEST(ToneRing, AFullRingRefusesMoreUntilOneIsTaken) {
  ToneRing ring;
  for (std::size_t i = 0; i < ToneRing::kSlots; ++i) ASSERT_TRUE(RingPut(ring, {600, 1}));
  EXPECT_FALSE(RingPut(ring, {600, 1}));
  ToneCommand c;
  ASSERT_TRUE(RingTake(ring, c));
  EXPECT_TRUE(RingPut(ring, {600, 1}));
}

TEST(ToneRing, AWriterTakingBackWhileTheReaderTakesLosesAndDoublesNothing) {
  // Each command carries its number as its length. The reader must see the
  // numbers rising, and every number must end up either taken or taken
  // back, once.
  constexpr long long kCommands = 200000;
  ToneRing ring;
  std::atomic<bool> done{false};
  std::vector<long long> taken;
  taken.reserve(kCommands);
  std::thread reader([&] {
    ToneCommand c;
    for (;;) {
      if (RingTake(ring, c)) {
        taken.push_back(c.samples);
      } else if (done.load()) {
        if (!RingTake(ring, c)) return;
        taken.push_back(c.samples);
      }
    }
  });
  long long takenBack = 0, takenBackSum = 0;
  for (long long n = 1; n <= kCommands;) {
    if (RingPut(ring, {600, n})) ++n;
    if (n % 7 == 0) {
      long long samples = 0;
      takenBack += static_cast<long long>(RingTakeBack(ring, samples));
      takenBackSum += samples;
    }
  }
  done.store(true);
  reader.join();
  long long takenSum = 0;
  for (std::size_t i = 0; i < taken.size(); ++i) {
    takenSum += taken[i];
    if (i > 0) {
      ASSERT_LT(taken[i - 1], taken[i]) << i;
    }
  }
  EXPECT_EQ(static_cast<long long>(taken.size()) + takenBack, kCommands);
  EXPECT_EQ(takenSum + takenBackSum, kCommands * (kCommands + 1) / 2);
  EXPECT_GT(takenBack, 0);
  EXPECT_GT(static_cast<long long>(taken.size()), 0);
}

}  // namespace
}  // namespace velmora
