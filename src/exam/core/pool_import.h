// Importing a published question pool: its Word document or its text is
// read and checked whole, then each element it holds is written into a
// directory as a bank (POOLT.QST, POOLG.QST, POOLE.QST) and its index
// (POOLT.IDX, ...). Every file is first written under a temporary name and
// only renamed into place when all of them are written, so a pool that
// cannot be read, or a disk that fills up, leaves the previous import as it
// was; a new import of an element replaces the old one.
#pragma once

#include <string>
#include <vector>

#include "exam/core/pool_source.h"

namespace velmora {

struct ImportedElement {
  char letter = 0;
  int questions = 0;
  int groups = 0;
  int withdrawn = 0;
};

struct PoolImport {
  bool done = false;
  std::string where;  // when not done: the file the error concerns
  PoolError error;
  std::vector<ImportedElement> elements;  // Technician, General, Extra order
  std::vector<std::string> written;       // the files' names
};

PoolImport ImportPool(const std::string& poolFile, const std::string& dir);

// What an import tells its user: one line per element imported
// ("Technician: 411 questions in 35 groups"), or the one line of its error
// ("FILE:LINE: what is wrong", "FILE: what is wrong").
std::vector<std::string> ImportSummaryLines(const PoolImport& imported);

}  // namespace velmora
