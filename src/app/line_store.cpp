#include "app/line_store.h"

#include <cstring>

namespace velmora {

namespace {

std::size_t ByteSize(const LineStore& store) {
  return store.elements.size() * 2;
}

// The byte offset of record n, or -1 when the record does not fit.
long long RecordOffset(const LineStore& store, int n, std::size_t width) {
  if (n < 1 || width == 0) return -1;
  const long long offset = static_cast<long long>(n - 1) * static_cast<long long>(width);
  if (offset + static_cast<long long>(width) > static_cast<long long>(ByteSize(store))) return -1;
  return offset;
}

}  // namespace

void ResizeLineStore(LineStore& store, int elementCount) {
  // A fresh vector rather than resize(): shrinking must hand the memory back,
  // and growing starts from zeros as a newly dimensioned block does.
  std::vector<std::int16_t> fresh(elementCount > 0 ? static_cast<std::size_t>(elementCount) : 0);
  store.elements.swap(fresh);
}

int LineStoreCapacity(const LineStore& store, int width) {
  if (width < 1 || store.elements.empty()) return 0;
  const long long lastIndex = static_cast<long long>(store.elements.size()) - 1;
  return static_cast<int>(lastIndex / width);
}

bool LineStoreHolds(const LineStore& store, int n, int width) {
  return width > 0 && RecordOffset(store, n, static_cast<std::size_t>(width)) >= 0;
}

void LineStoreGet(const LineStore& store, int n, std::string& text) {
  const long long offset = RecordOffset(store, n, text.size());
  if (offset < 0) return;
  const auto* bytes = reinterpret_cast<const unsigned char*>(store.elements.data());
  std::memcpy(text.data(), bytes + offset, text.size());
}

void LineStorePut(LineStore& store, int n, const std::string& text) {
  const long long offset = RecordOffset(store, n, text.size());
  if (offset < 0) return;
  auto* bytes = reinterpret_cast<unsigned char*>(store.elements.data());
  std::memcpy(bytes + offset, text.data(), text.size());
}

}  // namespace velmora
