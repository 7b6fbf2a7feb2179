#pragma once

#include "inspection.hpp"

#include <nlohmann/json.hpp>
#include <ostream>

// The same content as the plain-text layout, as one JSON document.
nlohmann::json inspectionToJson(const Inspection& inspection);
// Writes the document; text that is not valid UTF-8 (names are raw bytes) is written with
// replacement characters rather than failing.
void writeJsonReport(std::ostream& out, const Inspection& inspection);
