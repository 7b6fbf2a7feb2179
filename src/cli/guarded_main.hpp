#pragma once

#include <functional>

namespace cli {

// The exit status of a program that ran out of memory or met an error it has no message for.
constexpr int unexpectedFailure = 2;

// Runs a program's body and turns what escapes it (memory exhausted, any other exception) into
// "PROGRAM: ..." on standard error and unexpectedFailure, so that no input ends a program with
// an uncaught exception and an abort.
int guarded(const char* program, const std::function<int()>& body);

} // namespace cli
