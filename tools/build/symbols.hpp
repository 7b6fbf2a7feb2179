#pragma once

#include "source_messages.hpp"
#include "source_text.hpp"

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

// The kinds of named things in the game sources. Sources refer to everything by name; the
// archive numbers them in the order they are defined.
enum class SymbolKind {
    Map,
    Door,
    Tile,
    Walkabout,
    Palette,
    Backdrop,
    Enemy,
    Formation,
    FormationSet,
    Textbox,
    Tag,
};

const char* symbolKindName(SymbolKind kind);

// Names and their numbers, and the references waiting for a name that is defined further on.
class Symbols {
  public:
    void define(SymbolKind kind, const std::string& name, int number, const SourcePlace& place);
    std::optional<int> find(SymbolKind kind, const std::string& name) const;
    // The number of a name that must already be defined; an unknown one fails, naming a
    // defined name of the kind that is close to it.
    int require(SymbolKind kind, const std::string& name, const SourcePlace& place) const;
    // Calls `set` with the name's number once every source has been read.
    void later(SymbolKind kind, const std::string& name, const SourcePlace& place,
               std::function<void(int)> set);
    // A name whose definition went wrong: what refers to it is not reported again (for a map,
    // its doors neither).
    void markBroken(SymbolKind kind, const std::string& name) { broken.insert({kind, name}); }
    // A file could not be read: any name may have been defined there, so none is reported
    // unknown.
    void markFileUnread() { fileUnread = true; }
    // Settles every waiting reference; each unknown name is an error at its place.
    void resolveAll(SourceErrors& errors);
    int count(SymbolKind kind) const;
    // The names of a kind with where they are defined, by number (for kinds numbered once per
    // game; a number nothing defines has an empty name).
    std::vector<std::pair<std::string, SourcePlace>> definitions(SymbolKind kind) const;

  private:
    struct Entry {
        int number;
        SourcePlace place;
    };
    struct Pending {
        SymbolKind kind;
        std::string name;
        SourcePlace place;
        std::function<void(int)> set;
    };
    std::map<std::pair<SymbolKind, std::string>, Entry> entries;
    std::set<std::pair<SymbolKind, std::string>> broken;
    bool fileUnread = false;
    std::vector<Pending> pending;
};
