#pragma once

#include "io/lump.hpp"

#include <functional>
#include <string>
#include <vector>

// Builds a whole archive in memory: lumps in the order they are added, each a name, a size and
// the data. Used by test fixtures, the demo game's build tool and the sample archive.
class ArchiveWriter {
  public:
    // A lump whose data is the given bytes; its header states their size.
    void addLump(const std::string& name, std::vector<unsigned char> data);
    // A lump whose header states `declaredSize` whatever the data holds (for broken archives).
    void addLump(const std::string& name, std::vector<unsigned char> data, int declaredSize);
    // A lump whose data is what `fill` writes into an in-memory Lump (record writers).
    void addLump(const std::string& name, const std::function<void(Lump&)>& fill);

    const std::vector<unsigned char>& bytes() const { return archive; }
    // Writes the archive to `path`; false with a reason in `error` when it cannot.
    bool writeFile(const std::string& path, std::string* error = nullptr) const;

  private:
    std::vector<unsigned char> archive;
};
