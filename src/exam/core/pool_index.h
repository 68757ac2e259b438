// The index the exam simulator draws an exam by: one small text file per
// element beside its bank (POOLT.IDX beside POOLT.QST).
//
// Format (lines ended by CR LF or LF; blank lines and lines beginning with
// ";" are comments; fields are separated by blanks):
//
//   pool <element number> <element letter> <element name> <bank file> <questions>
//       first: the element ("pool 2 T Technician POOLT.QST 411"); the
//       count is of the questions listed below.
//   subelement <id> <exam questions> <group>...
//       one per subelement in pool order: how many questions an exam draws
//       from it and its groups ("subelement T1 6 T1A T1B T1C T1D T1E T1F").
//   question <pool id> <element number> <subelement> <group> <key> <bank number>
//       one per question in pool order: its block in the bank is found by
//       the bank number ("question T1A01 2 T1 T1A C 1").
//   withdrawn <pool id>
//       a question of the pool taken out by errata; it has no block.
#pragma once

#include <string>
#include <vector>

#include "exam/core/pool_parse.h"

namespace velmora {

// The files an element is written to: "POOLT.QST" and "POOLT.IDX" for
// Technician, "POOLG.*" for General, "POOLE.*" for Extra.
std::string PoolBankName(char letter);
std::string PoolIndexName(char letter);

struct PoolIndexQuestion {
  std::string id;
  int element = 0;
  std::string subelement;
  std::string group;
  char key = 0;
  int bankNumber = 0;
};

struct PoolIndex {
  int element = 0;
  char letter = 0;
  std::string name;
  std::string bank;
  std::vector<SubelementOutline> subelements;
  std::vector<PoolIndexQuestion> questions;
  std::vector<std::string> withdrawn;
};

std::string PoolIndexText(const PoolElement& element);

// False with the line and what is wrong when the file is no pool index.
bool ReadPoolIndex(const std::string& path, PoolIndex& index, PoolError& error);

}  // namespace velmora
