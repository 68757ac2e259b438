#include "reader/text_loader.h"

#include "platform/files.h"

namespace velmora {

namespace {

// Byte-wise reading with one byte of look-ahead, so that a CR is a line end
// only when LF or the end of the file follows it. Only the record being
// built is ever held, so a line of any length costs no memory.
struct LineScanner {
  TextFileReader reader;
  bool havePending = false;
  unsigned char pending = 0;
};

bool NextByte(LineScanner& s, unsigned char& byte) {
  if (s.havePending) {
    s.havePending = false;
    byte = s.pending;
    return true;
  }
  return ReadTextByte(s.reader, byte);
}

void PutBack(LineScanner& s, unsigned char byte) {
  s.havePending = true;
  s.pending = byte;
}

bool AtEndOfFile(LineScanner& s) {
  unsigned char byte;
  if (!NextByte(s, byte)) return true;
  PutBack(s, byte);
  return false;
}

// The next byte of the current line; false at its end, the line end itself
// consumed.
bool NextLineByte(LineScanner& s, unsigned char& byte) {
  if (!NextByte(s, byte) || byte == '\n') return false;
  if (byte == '\r') {
    unsigned char after;
    if (!NextByte(s, after)) return true;  // a CR ending the file is a character too
    if (after == '\n') return false;
    PutBack(s, after);  // a lone CR is a character like any other
  }
  return true;
}

void SkipRestOfLine(LineScanner& s) {
  unsigned char byte;
  while (NextLineByte(s, byte)) {
  }
}

// Where the loaded lines go: pieces padded to the width, one record each,
// until the store's block has no room.
struct PieceSink {
  LineStore& store;
  int width;
  int next = 1;
  bool full = false;
  // Stores one piece; false when the block has no room for it, which ends
  // the reading: no later line could be started anyway.
  bool Put(std::string& piece) {
    if (!LineStoreHolds(store, next, width)) {
      full = true;
      return false;
    }
    piece.resize(static_cast<std::size_t>(width), ' ');
    LineStorePut(store, next, piece);
    ++next;
    return true;
  }
};

// One line of the file into pieces of the width: a line longer than that
// goes on in further pieces, or loses its rest unless continueCut.
void LoadLine(LineScanner& scanner, bool continueCut, PieceSink& sink, std::string& piece) {
  const auto w = static_cast<std::size_t>(sink.width);
  piece.clear();
  bool cut = false;
  unsigned char byte;
  while (NextLineByte(scanner, byte)) {
    if (piece.size() == w) {
      // A full piece with more of the line behind it.
      if (!sink.Put(piece)) return;
      cut = true;
      piece.clear();
      if (!continueCut) {
        SkipRestOfLine(scanner);
        break;
      }
    }
    piece.push_back(static_cast<char>(byte));
  }
  if (!piece.empty() || !cut) sink.Put(piece);
}

}  // namespace

void LoadTextFile(const std::string& name, int width, bool continueCut, LineStore& store,
                  int& count, bool& failed) {
  failed = false;
  const int capacity = width < 1 ? 0 : LineStoreCapacity(store, width);
  LineScanner scanner;
  if (capacity < 1 || !FileExists(name) || !OpenTextFile(scanner.reader, name)) {
    failed = true;
    return;
  }
  PieceSink sink{store, width};
  std::string piece;
  piece.reserve(static_cast<std::size_t>(width));
  while (!sink.full && sink.next <= capacity && !AtEndOfFile(scanner))
    LoadLine(scanner, continueCut, sink, piece);
  CloseTextFile(scanner.reader);
  count = sink.next - 1;
}

}  // namespace velmora
