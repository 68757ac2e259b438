// The WAV file: valid after every write, so a killed program leaves a
// playable recording, and read back sample for sample.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/audio/wav_writer.h"
#include "support/sound_analysis.h"
#include "support/test_app.h"

namespace velmora {
namespace {

using WavWriterTest = testing::TempDirTest;

std::uint32_t U32At(const std::string& b, std::size_t at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

TEST(WavHeader, DescribesSixteenBitMonoAt48kHz) {
  const std::string h = WavHeader(48000, 1000);
  ASSERT_EQ(h.size(), kWavHeaderBytes);
  EXPECT_EQ(h.substr(0, 4), "RIFF");
  EXPECT_EQ(U32At(h, 4), 1036u);
  EXPECT_EQ(h.substr(8, 8), "WAVEfmt ");
  EXPECT_EQ(U32At(h, 16), 16u);
  EXPECT_EQ(U32At(h, 20), 0x00010001u);  // PCM, one channel
  EXPECT_EQ(U32At(h, 24), 48000u);
  EXPECT_EQ(U32At(h, 28), 96000u);       // bytes a second
  EXPECT_EQ(U32At(h, 32), 0x00100002u);  // two bytes a frame, 16 bits
  EXPECT_EQ(h.substr(36, 4), "data");
  EXPECT_EQ(U32At(h, 40), 1000u);
}

TEST_F(WavWriterTest, TheFileIsValidAfterEveryWrite) {
  WavWriter wav;
  std::string error;
  ASSERT_TRUE(WavCreate(wav, "rec.wav", 48000, error)) << error;
  std::vector<std::int16_t> written;
  auto check = [&] {
    // Read while the writer still has the file open, as after a kill.
    const std::string bytes = ReadFile("rec.wav");
    ASSERT_EQ(bytes.size(), kWavHeaderBytes + 2 * written.size());
    EXPECT_EQ(U32At(bytes, 4), bytes.size() - 8);
    EXPECT_EQ(U32At(bytes, 40), 2 * written.size());
    WavData data;
    ASSERT_TRUE(ParseWav(bytes, data, error)) << error;
    EXPECT_EQ(data.sampleRate, 48000);
    EXPECT_EQ(data.channels, 1);
    EXPECT_EQ(data.samples, written);
  };
  check();
  for (int round = 0; round < 5; ++round) {
    std::vector<std::int16_t> chunk;
    for (int i = 0; i < 1000 * round + 3; ++i)
      chunk.push_back(static_cast<std::int16_t>((i * 7919 + round) % 65536 - 32768));
    ASSERT_TRUE(WavAppend(wav, chunk.data(), chunk.size()));
    written.insert(written.end(), chunk.begin(), chunk.end());
    check();
  }
  WavClose(wav);
  check();
}

TEST_F(WavWriterTest, CreatingInAMissingDirectoryFailsWithAReason) {
  WavWriter wav;
  std::string error;
  EXPECT_FALSE(WavCreate(wav, "no/such/dir/rec.wav", 48000, error));
  EXPECT_FALSE(error.empty());
  const std::int16_t s = 1;
  EXPECT_FALSE(WavAppend(wav, &s, 1));
}

TEST_F(WavWriterTest, AWriteTheFileCannotTakeLeavesItAsItsHeaderSays) {
  // At a file-size limit (as on a full disk) the samples that fitted are
  // taken back: the file ends where its header says.
  const pid_t pid = fork();
  if (pid == 0) {
    signal(SIGXFSZ, SIG_IGN);  // the terminal platform's guard does the same
    const rlimit limit{kWavHeaderBytes + 3001, RLIM_INFINITY};
    setrlimit(RLIMIT_FSIZE, &limit);
    WavWriter wav;
    std::string error;
    const std::vector<std::int16_t> samples(1000, 99);
    if (!WavCreate(wav, "rec.wav", 48000, error)) _exit(2);
    if (!WavAppend(wav, samples.data(), samples.size())) _exit(3);
    _exit(WavAppend(wav, samples.data(), samples.size()) ? 4 : 0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  const std::string bytes = ReadFile("rec.wav");
  EXPECT_EQ(bytes.size(), kWavHeaderBytes + 2000);
  WavData data;
  std::string error;
  ASSERT_TRUE(ParseWav(bytes, data, error)) << error;
  EXPECT_EQ(data.samples, std::vector<std::int16_t>(1000, 99));
}

TEST(ParseWav, RefusesWhatItCannotMeasure) {
  const std::string good = WavHeader(48000, 4) + std::string("\x01\x00\xff\xff", 4);
  WavData data;
  std::string error;
  ASSERT_TRUE(ParseWav(good, data, error));
  EXPECT_EQ(data.samples, (std::vector<std::int16_t>{1, -1}));

  std::string eightBit = good;
  eightBit[34] = 8;
  std::string compressed = good;
  compressed[20] = 3;
  std::string longData = good;
  longData[40] = 100;
  const std::string cases[] = {
      "", "RIFF", good.substr(0, 36), "RIFX" + good.substr(4), eightBit, compressed, longData};
  for (const std::string& bytes : cases) {
    error.clear();
    EXPECT_FALSE(ParseWav(bytes, data, error)) << bytes.size();
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace
}  // namespace velmora
