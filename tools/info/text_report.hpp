#pragma once

#include "inspection.hpp"

#include <ostream>

// The plain-text layout: the lumps in file order, the database summary, one line per map and
// one line per problem. Bytes that are not printable ASCII are written as \xHH so that every
// entry stays on its own line.
void writeTextReport(std::ostream& out, const Inspection& inspection);
