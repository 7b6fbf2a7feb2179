#pragma once

#include "source_writer.hpp"

#include <span>
#include <string>
#include <vector>

// Where the rows of carried.txt's blocks go: hex digits for a few bytes, and for every block that
// gives kilobytes as they stand (pixels, a lump no rule reads, the bytes after the last lump) a
// file beside it in `carried/`, named by a row "OFFSET file PATH", which the build takes as it
// is. Megabytes of bytes are then neither written as text nor read back from it.
class CarriedBytes {
  public:
    CarriedBytes(SourceTree& tree, std::string& text) : text(text), tree(tree) {}

    // The rows of `runs` of `bytes`, for the block that `name` names (the file's name, when they
    // go to one).
    void addRows(std::span<const unsigned char> bytes, const std::vector<ByteRun>& runs,
                 const std::string& name);
    // Every byte of `bytes`, from the first on.
    void addAll(std::span<const unsigned char> bytes, const std::string& name) {
        addRows(bytes, wholeRows(bytes.size()), name);
    }
    // Whether every byte of a block of `size` bytes goes to one file of its own: then addFile
    // takes that file's bytes made beforehand (side by side with other blocks').
    static bool oneFile(std::size_t size);
    // The rows of every byte of a block that oneFile() gives, `bytes` being its file's bytes.
    void addFile(std::string bytes, const std::string& name);

    std::string& text; // carried.txt

  private:
    // The row "AT file PATH" of the block `name` names, `bytes` its new file in the tree.
    void addFileRow(std::size_t at, std::string bytes, const std::string& name);
    SourceTree& tree;
    UniqueNames names;
};
