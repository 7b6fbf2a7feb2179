#pragma once

#include <ostream>
#include <string>
#include <vector>

// Archives whose few bytes once made the system build far more: each names its trick.
struct Amplifier {
    std::string name;
    std::vector<unsigned char> bytes;
};

std::vector<Amplifier> amplifiers();

// For test names and messages: the name, not the bytes.
inline void PrintTo(const Amplifier& amplifier, std::ostream* out) {
    *out << amplifier.name << " (" << amplifier.bytes.size() << " bytes)";
}
