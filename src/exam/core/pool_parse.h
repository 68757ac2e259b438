// The layout of a published question pool, read from its lines.
//
// Lines before the first SUBELEMENT line (title page, notes, errata lists)
// are not read. Then, blank lines anywhere aside:
//   SUBELEMENT T1 - <title> - [6 Exam Questions - 6 Groups]
//       a subelement; the count of exam questions in brackets is needed (it
//       may stand on the next line), the count of groups, when given, must
//       match the group lines that follow.
//   T1A - <title>
//       a group of the subelement above; lines after it up to its first
//       question continue its title.
//   T1A01 (C) [97.1]
//       a question of that group: its pool id, its key, and the rules it is
//       drawn from (optional); then its text (one or more lines), its
//       choices "A." (or "A)") up to at most "G.", each continued by the
//       lines after it, and a line "~~". A missing "~~" is taken as read
//       before the next question, group or subelement line.
//   Anything else between questions (page headers and footers of a text
//   taken from print) is passed over.
//
// Withdrawn questions (errata take questions out of a pool) are left out of
// the bank and the index and only listed as withdrawn. A question is
// withdrawn when
//   - its id line says so after the id: the word "withdrawn" or "deleted"
//     in any case ("T1A05 (C) [97.3] - WITHDRAWN"), or
//   - its text begins with a notice that says so: "Withdrawn", "Deleted",
//     "[Question withdrawn]", "This question has been deleted", "Question
//     T1A05 was withdrawn" (optional "this", "question", its id, and any of
//     "has", "have", "been", "was", "is", before the word), or
//   - in a Word document, its id is struck through.
// A withdrawn question needs no key or choices. Text struck through in a
// question that stays is text an erratum took out: it is left out.
#pragma once

#include <string>
#include <vector>

#include "exam/core/pool_source.h"
#include "exam/core/question.h"

namespace velmora {

struct SubelementOutline {
  std::string id;                   // "T1"
  int examQuestions = 0;            // how many an exam draws from it
  std::vector<std::string> groups;  // "T1A", ..., in pool order
};

struct PoolElement {
  char letter = 0;  // 'T', 'G' or 'E'
  std::vector<SubelementOutline> subelements;
  // In pool order; each question's number is its place in the element's
  // bank, from 1.
  std::vector<Question> questions;
  std::vector<std::string> withdrawn;  // pool ids
};

int GroupCount(const PoolElement& element);

// The elements the lines hold, in the order Technician, General, Extra.
// False with the line and what is wrong when they are not a pool.
bool ParsePool(const std::vector<PoolLine>& lines, std::vector<PoolElement>& elements,
               PoolError& error);

}  // namespace velmora
