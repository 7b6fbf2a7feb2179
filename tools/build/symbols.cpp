/*
 * Turns a kind and a name into a number, and holds references to names that are not defined yet.
 * Sources call define() as they are read and later() for names that may come further on;
 * resolveAll() then puts each waiting reference through require() and hands the number to its
 * callback. A failed lookup ends either as a reported error or as AlreadyReported, which stays
 * silent because an earlier error already explains it.
 */
#include "symbols.hpp"

#include "spelling.hpp"

const char* symbolKindName(SymbolKind kind) {
    switch (kind) {
    case SymbolKind::Map:
        return "map";
    case SymbolKind::Door:
        return "door";
    case SymbolKind::Tile:
        return "tile";
    case SymbolKind::Walkabout:
        return "walkabout";
    case SymbolKind::Palette:
        return "palette";
    case SymbolKind::Backdrop:
        return "backdrop";
    case SymbolKind::Enemy:
        return "enemy";
    case SymbolKind::Formation:
        return "formation";
    case SymbolKind::FormationSet:
        return "formation-set";
    case SymbolKind::Textbox:
        return "box";
    case SymbolKind::Tag:
        return "tag";
    }
    return "name";
}

void Symbols::define(SymbolKind kind, const std::string& name, int number,
                     const SourcePlace& place) {
    // try_emplace leaves an existing entry alone, so the first definition stays and the message
    // can name its place. Names clash only within one kind.
    auto [it, added] = entries.try_emplace({kind, name}, Entry{number, place});
    if (!added) {
        place.fail(std::string(symbolKindName(kind)) + " '" + name + "' is already defined at " +
                   it->second.place.file + ":" + std::to_string(it->second.place.line));
    }
}

std::optional<int> Symbols::find(SymbolKind kind, const std::string& name) const {
    auto it = entries.find({kind, name});
    if (it == entries.end()) {
        return std::nullopt;
    }
    return it->second.number;
}

int Symbols::require(SymbolKind kind, const std::string& name, const SourcePlace& place) const {
    auto number = find(kind, name);
    // A door's map is the part before the first slash: "cave/exit" is excused when the map "cave"
    // is broken.
    if (!number && (fileUnread || broken.count({kind, name}) ||
                    (kind == SymbolKind::Door &&
                     broken.count({SymbolKind::Map, name.substr(0, name.find('/'))})))) {
        throw AlreadyReported();
    }
    if (!number) {
        std::vector<std::string> known;
        for (const auto& [key, entry] : entries) {
            if (key.first == kind) {
                known.push_back(key.second);
            }
        }
        place.fail(std::string("unknown ") + symbolKindName(kind) + " '" + name + "'" +
                   didYouMean(name, known));
    }
    return *number;
}

void Symbols::later(SymbolKind kind, const std::string& name, const SourcePlace& place,
                    std::function<void(int)> set) {
    pending.push_back({kind, name, place, std::move(set)});
}

void Symbols::resolveAll(SourceErrors& errors) {
    // Each reference is tried on its own, so one unknown name does not stop the rest. A `set` must
    // not call later(), since growing `pending` would invalidate this loop.
    for (auto& p : pending) {
        try {
            p.set(require(p.kind, p.name, p.place));
        } catch (const SourceError& e) {
            errors.add(e);
        } catch (const AlreadyReported&) {
        }
    }
    pending.clear();
}

int Symbols::count(SymbolKind kind) const {
    int n = 0;
    for (const auto& [key, entry] : entries) {
        n += key.first == kind ? 1 : 0;
    }
    return n;
}

std::vector<std::pair<std::string, SourcePlace>> Symbols::definitions(SymbolKind kind) const {
    std::vector<std::pair<std::string, SourcePlace>> named;
    for (const auto& [key, entry] : entries) {
        if (key.first != kind || entry.number < 0) {
            continue;
        }
        // The number is the index: numbers 0 and 2 alone give three elements, the middle one
        // unnamed.
        std::size_t n = static_cast<std::size_t>(entry.number);
        if (named.size() <= n) {
            named.resize(n + 1);
        }
        named[n] = {key.second, entry.place};
    }
    return named;
}
