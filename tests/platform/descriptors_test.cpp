// Every descriptor the platform opens has an owner that closes it, however
// the owner ends: closed in order, dropped while open, or opened again.
#include "support/descriptors.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/audio/audio_output.h"
#include "platform/audio/wav_writer.h"
#include "platform/files.h"
#include "platform/unique_fd.h"
#include "support/test_app.h"

namespace velmora {
namespace {

using testing::OpenDescriptorCount;

class DescriptorsTest : public testing::TempDirTest {};

TEST_F(DescriptorsTest, OwnersCloseWhatTheyOpen) {
  WriteFile("A.TXT", "line\n");
  std::string error;
  const struct {
    const char* what;
    std::function<void()> use;
  } cases[] = {
      {"text file read and closed",
       [] {
         TextFileReader r;
         std::string line;
         if (OpenTextFile(r, "a.txt")) ReadTextLine(r, line);
         CloseTextFile(r);
       }},
      {"text file dropped while open",
       [] {
         TextFileReader r;
         OpenTextFile(r, "a.txt");
       }},
      {"text file opened twice",
       [] {
         TextFileReader r;
         OpenTextFile(r, "a.txt");
         OpenTextFile(r, "a.txt");
       }},
      {"whole file, existence, atomic writes",
       [] {
         ReadWholeFile("A.TXT");
         FileExists("A.TXT");
         std::string reason;
         SaveFile("B.TXT", "x", reason);
         SaveFile("NO/SUCH/C.TXT", "x", reason);
         SaveFile("B.TXT", "y", reason);  // replaces an existing file
       }},
      {"recording dropped while open",
       [&] {
         WavWriter w;
         WavCreate(w, "r.wav", 48000, error);
       }},
      {"recording created twice",
       [&] {
         WavWriter w;
         WavCreate(w, "r.wav", 48000, error);
         WavCreate(w, "s.wav", 48000, error);
         WavClose(w);
       }},
      {"sound output dropped without closing",
       [] {
         AudioOutput out;
         AudioOpen(out, "wav:t.wav");
         AudioPlay(out, 600, 0.1);
       }},
      {"descriptor moved and replaced",
       [] {
         UniqueFd a(::open("A.TXT", O_RDONLY | O_CLOEXEC));
         UniqueFd b(std::move(a));
         b = UniqueFd(::open("A.TXT", O_RDONLY | O_CLOEXEC));
         UniqueFd c;
         c = std::move(b);
       }},
  };
  for (const auto& c : cases) {
    const int before = OpenDescriptorCount();
    for (int round = 0; round < 3; ++round) c.use();
    EXPECT_EQ(OpenDescriptorCount(), before) << c.what;
  }
}

}  // namespace
}  // namespace velmora
