// The document store: a block of 16-bit elements holding fixed-width text
// records back to back, with no separators. Record n (from 1) occupies bytes
// (n - 1) x W to n x W - 1 of the block. The width is never kept in the
// store: every access passes it as the length of the text copied in or out.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace velmora {

struct LineStore {
  std::vector<std::int16_t> elements;
};

// The reading activity's block: elements 0 to 32,000 (64,002 bytes), and the
// size it shrinks to when no document is on screen.
constexpr int kDocumentStoreElements = 32001;
constexpr int kIdleStoreElements = 33;

// Gives the store exactly this many elements, all zero, and frees any memory
// beyond them.
void ResizeLineStore(LineStore& store, int elementCount);

// Records of this width the loader may start: the index of the last element
// divided by the width, rounded down (0 for an empty store or width < 1).
int LineStoreCapacity(const LineStore& store, int width);

// True when record n of this width lies wholly inside the block.
bool LineStoreHolds(const LineStore& store, int n, int width);

// Copies text.size() bytes of record n into text (prepared by the caller as
// W blanks). A record outside the block leaves text as it is.
void LineStoreGet(const LineStore& store, int n, std::string& text);

// Copies text into record n, the record width being text.size(). A record
// outside the block is not written.
void LineStorePut(LineStore& store, int n, const std::string& text);

}  // namespace velmora
