/*
 * Runs a program's body under handlers ordered from the most specific to the catch-all, each
 * printing one line before the shared failure status is returned.
 */
#include "cli/guarded_main.hpp"

#include "io/printable.hpp"

#include <cstdio>
#include <exception>
#include <new>

namespace cli {

int guarded(const char* program, const std::function<int()>& body) {
    try {
        return body();
    } catch (const std::bad_alloc&) {
        // Prints fixed text, with no string to build when memory has just run out.
        std::fprintf(stderr, "%s: out of memory\n", program);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: stopped: %s\n", program, printable(e.what()).c_str());
    } catch (...) {
        std::fprintf(stderr, "%s: stopped by an unexpected error\n", program);
    }
    std::fflush(stdout);
    return unexpectedFailure;
}

} // namespace cli
