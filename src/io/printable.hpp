#pragma once

#include <string>
#include <string_view>

// A name, word or text from an archive, sources or a command line as a terminal may be shown
// it: printable ASCII and well-formed UTF-8 as they are, every other byte (control bytes, DEL,
// the C1 controls, bytes of malformed UTF-8, and the backslash itself) as \xNN. Nothing from a
// file can then move the cursor, change colours or retitle the terminal, and the output reads
// back unambiguously.
std::string printable(std::string_view text);
