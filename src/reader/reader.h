// The reading activities: a document in the scrolling viewer, and the two
// screens of reference tables.
#pragma once

#include "app/app.h"

namespace velmora {

void ReadDocument(App& app);         // Textbook, Part 97 and Help: app.selectedFile
void ShowReferenceTables(App& app);  // Charts > TABLES

}  // namespace velmora
