#pragma once

#include "data/carried_parts.hpp"
#include "data/rpg.hpp"
#include "source_folder.hpp"
#include "source_messages.hpp"
#include "symbols.hpp"

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

// The longest lump prefix: with a full stop and a kind's ending it is still a lump name.
inline constexpr std::size_t maxLumpPrefix = 75;

// Everything the sources describe, already in the game database the archive is written from,
// with what the sources need to name its parts. Numbers that refer to other records are filled
// in when every source has been read.
struct GameBuild {
    GameBuild();
    // Builds into `database` (as made, empty), which outlives the build.
    explicit GameBuild(RPG& database);

  private:
    std::unique_ptr<RPG> own; // the database when the build makes its own

  public:
    RPG& rpg;
    // Where the sources are read from (pictures in PNG files among them).
    const SourceFolder* files = nullptr;

    // How art and other sources name master-palette entries.
    std::array<bool, 256> colorDefined{};
    std::array<int, 256> colorOfChar{}; // -1 where a character draws no colour
    std::unordered_map<std::string, int> colorOfName;
    bool fontGiven = false;
    bool fontBroken = false; // a glyphs block went wrong: missing glyphs are not reported

    // The one tileset, and the walls each of its tiles brings to a map cell.
    MaptileNode& tileset() { return *rpg.tilesets[0]; }
    std::array<bool, MaptileNode::tileCount> tileDefined{};
    std::array<unsigned char, MaptileNode::tileCount> tileWalls{};
    int nextTile = 0;

    bool startGiven = false;
    SourcePlace startPlace;
    bool titleGiven = false;
    std::vector<std::string> mapIds;

    // The first part of the lump names, when the sources say it (else the output file's name).
    std::string lumpPrefix;

    Symbols symbols;
    // What the carried blocks add once everything else is built (carried_source.hpp).
    CarriedParts carried;

    // Work that needs definitions which may come later in the sources (colours, tiles, tile
    // animations, the font): run in source order once every file has been read.
    std::vector<std::function<void()>> settle;
    // Pictures painted from their characters before the settling, side by side: each job fills
    // only its own picture and reads only what reading has made, and keeps what it throws for
    // its settle step, so that mistakes are reported in source order. `paintBytes`: their size.
    // A job that paints backdrop `backdrop` straight into it may only check its characters when
    // a carried record gives every pixel of that backdrop: what it would paint is written over
    // before anything reads it.
    struct PaintJob {
        std::function<void(bool checkOnly)> run;
        std::optional<std::size_t> backdrop;
    };
    std::vector<PaintJob> paint;
    std::size_t paintBytes = 0;
    // Where each tile animation pattern is defined (line 0: not defined).
    std::array<SourcePlace, 2> animationPlace;

    // Bytes of the source text files read so far, and the bytes the carried blocks
    // have asked to be filled with zeros (sizes, far offsets, counts): see chargeZeroFill.
    std::uint64_t sourceBytes = 0;
    std::uint64_t zeroFill = 0;
    // The files carried rows have taken bytes from: each gives them once, so that a few rows
    // cannot copy one file without bound.
    std::set<std::filesystem::path> carriedFiles;
    // Adds `bytes` of zero fill asked for at `place`; fails there when the build's fill would
    // pass zeroFillLimit(), so that a few lines can never make a huge archive.
    void chargeZeroFill(const SourcePlace& place, std::uint64_t bytes);
    std::uint64_t zeroFillLimit() const;

    // The mistakes found so far: reading goes on after one, so that a build reports them all.
    SourceErrors errors;
    // Runs `read`, noting a mistake it throws instead of passing it on; false after a mistake.
    template <class Read> bool attempt(Read&& read) {
        try {
            read();
            return true;
        } catch (const SourceError& e) {
            errors.add(e);
        } catch (const AlreadyReported&) {
        }
        return false;
    }

    // Records whose reading went wrong: not part of the game, but kept, because references and
    // work noted while reading them point into them.
    std::vector<std::shared_ptr<void>> kept;
    // The text of every source file read: lines are views of it, and a line copied into work
    // settled later (a warning's place, a reference) still points into its file. The carried
    // files are kept here too: their records' runs are views of them.
    std::vector<std::shared_ptr<const std::string>> texts;

    // What builds but will play wrong, in the order found. A note is what may well be meant
    // (a one-way door): it is shown, but `--strict` does not make it an error.
    struct Warning {
        SourcePlace place;
        std::string message;
        bool note = false;
    };
    std::vector<Warning> warnings;

    // Names and places of what is numbered per map (by map, then NPC or door number), of the
    // heroes, and how many colours each palette was given: for the warnings.
    struct Placed {
        std::string name;
        SourcePlace place;
    };
    std::vector<std::vector<Placed>> npcPlaces;
    std::vector<std::vector<Placed>> doorPlaces;
    std::vector<SourcePlace> heroPlaces;
    std::vector<std::size_t> paletteColours;
    void warn(const SourcePlace& place, const std::string& message) {
        warnings.push_back({place, message});
    }
    void note(const SourcePlace& place, const std::string& message) {
        warnings.push_back({place, message, true});
    }

  private:
    void start(); // what every build's database begins with
};

// Keeps a record being read alive in `game.kept` when its reading is cut short by a mistake;
// once the record has been moved into the game, it does nothing.
template <class T> class KeptOnFailure {
  public:
    KeptOnFailure(GameBuild& game, std::unique_ptr<T>& record) : game(game), record(record) {}
    ~KeptOnFailure() {
        if (record) {
            game.kept.push_back(std::shared_ptr<void>(std::move(record)));
        }
    }
    KeptOnFailure(const KeptOnFailure&) = delete;
    KeptOnFailure& operator=(const KeptOnFailure&) = delete;

  private:
    GameBuild& game;
    std::unique_ptr<T>& record;
};

// The zero fill a build may ask for: this many times the bytes of its sources, plus the base.
inline constexpr std::uint64_t zeroFillPerSourceByte = 8;
inline constexpr std::uint64_t zeroFillBase = std::uint64_t{64} << 20;

// How deep includes may nest: the root file includes at depth 1.
inline constexpr std::size_t maxIncludeDepth = 64;

// The file that word `word` of `line` names, in `folder` (the folder of the file the line is
// in). Fails the line for an absolute path: the sources name their files relative to it.
std::filesystem::path namedFile(const std::filesystem::path& folder, const SourceLine& line,
                                std::size_t word);

// Reads the game whose root file is `root` (usually game.txt) in `files` with every file it
// includes, and settles every reference. Every mistake goes to `game.errors`; the warnings are
// looked for only when there is none.
void readGameSources(const SourceFolder& files, const std::filesystem::path& root,
                     const std::string& rootDisplay, GameBuild& game);

// The colour that a palette name means; fails at `place` when there is none.
int colorByName(const GameBuild& game, const std::string& name, const SourcePlace& place);
// A tag condition in the sources: "NAME" (the tag is on), "not NAME" (it is off), "always" or
// "never". Words are taken from `line` at `at`; returns how many words it used. The condition's
// number reaches `set` once every source has been read.
std::size_t tagCondition(GameBuild& game, const SourceLine& line, std::size_t at,
                         std::function<void(int)> set);
