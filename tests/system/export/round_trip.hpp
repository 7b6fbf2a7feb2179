#pragma once

#include "export_game.hpp"

#include <filesystem>
#include <span>
#include <string>
#include <vector>

using Bytes = std::vector<unsigned char>;

// What became of one archive: exported (and the checks below), or refused with a reason.
struct RoundTrip {
    bool exported = false;
    std::string refusal;
    SourceTree tree;
    Bytes rebuilt;
};

// Exports `archive`, builds the sources again and checks what the exporter promises: the
// rebuilt archive is the same file, loads into the same database, the inspector describes both
// alike, and the rebuilt archive exports to the very same sources. Failures are reported through
// gtest.
RoundTrip roundTrip(std::span<const unsigned char> archive, const ExportOptions& options = {});

Bytes readBytes(const std::filesystem::path& path);
