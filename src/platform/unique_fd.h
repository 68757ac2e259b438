// A file descriptor with exactly one owner, closed when the owner lets go of
// it: at the end of its scope, when a new one replaces it, or on reset.
#pragma once

#include <fcntl.h>
#include <unistd.h>

namespace velmora {

class UniqueFd {
 public:
  UniqueFd() = default;
  explicit UniqueFd(int fd) : fd_(fd) {}
  UniqueFd(UniqueFd&& other) noexcept : fd_(other.Release()) {}
  UniqueFd& operator=(UniqueFd&& other) noexcept {
    if (this != &other) Reset(other.Release());
    return *this;
  }
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;
  ~UniqueFd() { Reset(); }

  int Get() const { return fd_; }
  bool Valid() const { return fd_ >= 0; }
  // Gives the descriptor up without closing it.
  int Release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }
  // Closes the descriptor held (if any) and holds fd instead. The field is
  // cleared before the close, so a signal handler that reads it meanwhile
  // never sees a closed descriptor.
  void Reset(int fd = -1) {
    const int old = fd_;
    fd_ = fd;
    if (old >= 0) ::close(old);
  }
  // Closes now and gives close's result (0 when nothing was held): a file
  // whose close fails was not written.
  int Close() {
    const int old = Release();
    return old >= 0 ? ::close(old) : 0;
  }

 private:
  int fd_ = -1;
};

}  // namespace velmora
