// Reads a text file into a LineStore, one record of `width` characters per
// piece of a line.
#pragma once

#include <string>

#include "app/line_store.h"

namespace velmora {

// Lines end with CR LF, LF alone or the end of the file. A line longer than
// width is cut hard into pieces of width characters; with continueCut false
// only its first piece is kept. Every piece is padded with blanks to width;
// an empty line is one blank record. Bytes are stored as read, control codes
// included.
//
// New lines are started only while fewer than LineStoreCapacity records are
// stored, but every piece of the line being read is kept, as far as the
// block reaches; past the end of the block the line is cut short.
//
// failed is always written: true when width < 1, when the store cannot hold
// one record, or when the file cannot be opened. count is written only on
// success.
void LoadTextFile(const std::string& name, int width, bool continueCut, LineStore& store,
                  int& count, bool& failed);

}  // namespace velmora
