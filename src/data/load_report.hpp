#pragma once

#include <cstdint>
#include <string>

// What the loader did with one lump, for tools that explain an archive.
struct LumpReport {
    std::int64_t offset = 0;         // file offset of the lump's name
    std::string name;                // the lump's name
    int declaredSize = 0;            // size as stored in the lump header
    bool sizeCut = false;            // the file ends inside that size (see LumpHeader)
    std::int64_t dataOffset = 0;     // file offset of the first data byte
    std::int64_t bytesAvailable = 0; // data bytes the file really holds (less when cut short)
    int rule = 0;                    // dispatch rule that took it, 1..40; 0 when unknown
    int records = 0;                 // records, maps or tilesets the lump produced
    int map = -1;                    // map number the name carries, -1 when it carries none
    bool overreachCut = false;       // the allowance for reading past lump ends withheld records
};

class LoadObserver {
  public:
    virtual ~LoadObserver() = default;
    virtual void lumpLoaded(const LumpReport& report) = 0;
    // True when the observer tells of unknown lumps itself: the loader then prints no line
    // for them (a tool writing a report on standard output needs it clean).
    virtual bool listsUnknownLumps() const { return false; }
};
