// How many file descriptors the test process holds open: a leak shows as a
// count that grows across runs of the code under test.
#pragma once

#include <filesystem>

namespace velmora::testing {

inline int OpenDescriptorCount() {
  int count = 0;
  std::error_code error;
  for (auto it = std::filesystem::directory_iterator("/proc/self/fd", error);
       !error && it != std::filesystem::directory_iterator(); it.increment(error))
    ++count;
  return count;
}

}  // namespace velmora::testing
