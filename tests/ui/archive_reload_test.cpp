// The watching player's reload, on the test window's clock: archives written to a folder of the
// test's own, and the watch looked at as the window would between two ticks.
#include "data/archive_writer.hpp"
#include "data/game_file.hpp"
#include "io/file_stamp.hpp"
#include "support/program_run.hpp"
#include "ui/archive_watch.hpp"
#include "ui/input/command.hpp"
#include "ui_fixture.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <tuple>

using namespace ui_test;

namespace {

namespace fs = std::filesystem;

// Map 0 and map 1 (40 x 25 each), text box 0 with one line; the start is tile (5, 3) of
// map 0.
std::unique_ptr<RPG> twoMapGame(const char* line = "HELLO") {
    // smallGame brings map 0, so the map added next becomes map 1.
    auto rpg = smallGame();
    addMap(*rpg, 40, 25);
    auto textbox = std::make_unique<Textbox>();
    // Copies at most one line field and fills the rest with zeros; a text as long as the field
    // would get no terminator.
    std::strncpy(textbox->lines[0].data(), line, TextboxFields::lineField);
    rpg->textboxes.push_back(std::move(textbox));
    return rpg;
}

// Each test starts with a good archive on disk, calls open() to get a window and its watch,
// changes the file, then calls check() by hand. No thread or real clock takes part, so each look
// at the file happens exactly where the test asks for it.
class ArchiveReloadTest : public ::testing::Test {
  protected:
    ArchiveReloadTest() { write(*twoMapGame()); }

    // Writes the game as the build does: a new file renamed over the archive.
    void write(RPG& game) {
        ArchiveWriter archive;
        addGame(archive, game, "GAME");
        std::string error;
        ASSERT_TRUE(archive.writeFile(path, &error)) << error;
    }
    // The old path is removed first because it may be a folder, which a file cannot be renamed
    // over.
    void writeBytes(const std::string& bytes) {
        const std::string draft = path + ".draft";
        std::ofstream(draft, std::ios::binary) << bytes;
        fs::remove_all(path);
        fs::rename(draft, path);
    }
    // The window on the archive as it is now, watched.
    void open() {
        // The stamp is taken before the file is read: a replacement in between then differs from
        // the stamp and is noticed, where a later stamp would hide it.
        const FileStamp stamp = stampOf(path);
        LoadedGame loaded = loadGame(path);
        // The window gets a bare pointer, and the watch takes over the game two lines down. Moving
        // the unique_ptr leaves the game at the same address, so the window's pointer stays good.
        window = std::make_unique<TestWindow>(loaded.rpg.get());
        window->notice = loaded.problem;
        watch = std::make_unique<ArchiveWatch>(*window, path, std::move(loaded.rpg), stamp);
    }
    void tick() {
        // Moves the test clock one interval on before the window's tick, so no test has to sleep.
        window->now += Window::tickInterval;
        window->main();
    }
    // Into map 1, a step right from the start, then half a step up to tile (6, 2); zoomed
    // out, isometric, tag 7 set.
    void walkToThePlace() {
        // Return leaves the title for map 0, and 'n' goes on to map 1.
        window->perform(commandOfCharacter('\r'));
        window->perform(commandOfCharacter('n'));
        ASSERT_EQ(window->state.currentMap, 1);
        window->perform(Command::RIGHT);
        // Lets the step right finish, since the next one must begin from a whole tile; the limit
        // of 20 ticks keeps a stuck step from hanging the test.
        for (int i = 0; i < 20 && !window->state.standing(); ++i) {
            tick();
        }
        window->perform(Command::UP); // a step up, cut short by the reload
        // One tick leaves the party between tiles (6, 3) and (6, 2), the state the reload has to
        // settle.
        tick();
        window->perform(commandOfCharacter('-'));
        window->perform(commandOfCharacter('i'));
        window->state.setTag(7);
    }
    // Checks the state walkToThePlace set up, with the cut-short step completed. Tiles are 20
    // pixels wide, so tile (6, 2) is (120, 40). The view is checked in the window and in the back
    // end, since both must agree after a reload.
    void expectThePlaceKept() {
        const State& state = window->state;
        EXPECT_EQ(state.mode, State::MAP);
        EXPECT_EQ(state.currentMap, 1);
        EXPECT_EQ(state.partyPosition, Point2D(120, 40)) << "the tile stepped onto";
        EXPECT_TRUE(state.standing());
        EXPECT_EQ(state.partyDirection, geometry::UP);
        EXPECT_TRUE(state.checkTag(7));
        EXPECT_EQ(state.zoom, 2.0);
        EXPECT_EQ(window->viewMode, 1);
        EXPECT_TRUE(window->out().isometricView);
        EXPECT_EQ(window->out().projectionZoom, 2.0);
        EXPECT_EQ(window->notice, "");
    }
    // The map tiles of one frame in drawing order, each with its position and tile number, so two
    // frames can be compared entry by entry.
    std::vector<std::tuple<int, int, int, int>> tiles() {
        std::vector<std::tuple<int, int, int, int>> found;
        for (const RecordedDraw& d : ofType(window->frame(), Drawable::MAPTILE)) {
            found.emplace_back(d.x, d.y, d.z, d.index);
        }
        return found;
    }

    // Must stay above `path`, which is built from it during construction.
    TempFolder folder{"reload"};
    const std::string path = (folder / "game.rpg").string();
    std::unique_ptr<TestWindow> window;
    // Declared after the window so that it is destroyed first: it works on that window.
    std::unique_ptr<ArchiveWatch> watch;
};

TEST_F(ArchiveReloadTest, NothingHappensUntilTheFileIsReplaced) {
    open();
    RPG* first = window->rpg;
    for (int i = 0; i < 3; ++i) {
        tick();
        const ArchiveWatch::Change change = watch->check();
        EXPECT_FALSE(change.redraw);
        EXPECT_EQ(change.message, "");
    }
    // The same pointer shows that the game was not read again.
    EXPECT_EQ(window->rpg, first);
}

TEST_F(ArchiveReloadTest, AChangedTileIsDrawnWithThePlaceKept) {
    open();
    ASSERT_NO_FATAL_FAILURE(walkToThePlace());
    // The same game again first: the picture of the place after a reload, before the change.
    write(*twoMapGame());
    // This reload completes the half step. Without it `before` would show the map scrolled half
    // way and every tile would differ from `after`.
    EXPECT_TRUE(watch->check().redraw);
    const auto before = tiles();
    RPG* old = window->rpg;

    auto changed = twoMapGame();
    // Row 2, column 6 is the tile the party ends on, so the change is sure to be in view.
    changed->getMap(1)->tilemap.base.row(2)[6] = 150;
    write(*changed);
    const ArchiveWatch::Change change = watch->check();
    EXPECT_TRUE(change.redraw);
    EXPECT_TRUE(change.reloaded);
    // rfind with position 0 finds the text at the very start or not at all, so this tests the
    // prefix and leaves the time after it open.
    EXPECT_EQ(change.message.rfind("reloaded " + path + " in ", 0), 0u) << change.message;
    EXPECT_NE(window->rpg, old);
    // The back end holds its own pointer to the game, which must move to the new one too.
    EXPECT_EQ(window->backend->rpg, window->rpg);
    expectThePlaceKept();

    const auto after = tiles();
    // The loop below pairs the draws by index, which needs equal counts.
    ASSERT_EQ(after.size(), before.size());
    std::vector<int> differing;
    for (std::size_t i = 0; i < after.size(); ++i) {
        if (after[i] != before[i]) {
            differing.push_back(std::get<3>(after[i]));
        }
    }
    EXPECT_EQ(differing, std::vector<int>{150}) << "only the changed tile differs";
    EXPECT_FALSE(watch->check().redraw) << "read once";
}

TEST_F(ArchiveReloadTest, ATextBoxOrBattleOnShowIsClosedAndTheNewTextIsShownNextTime) {
    // Each round writes the first game again and opens a new window, so nothing carries over from
    // the round before.
    for (int mode : {State::TEXTBOX, State::BATTLE}) {
        write(*twoMapGame());
        open();
        ASSERT_NO_FATAL_FAILURE(walkToThePlace());
        // Set directly, as the test needs the mode to be on show and not the way into it.
        window->state.mode = mode;
        window->state.currentTextbox = 0;

        write(*twoMapGame("CHANGED"));
        EXPECT_TRUE(watch->check().redraw);
        expectThePlaceKept();
        window->state.showTextbox(0);
        // getLine counts from 1, so this is lines[0].
        EXPECT_STREQ(window->rpg->getTextbox(0)->getLine(1), "CHANGED");
        // One draw per letter: CHANGED has 7, where the old HELLO would give 5.
        EXPECT_EQ(ofType(window->frame(), Drawable::CHARACTER).size(), 7u);
    }
}

// On the title there is no place to keep, so the new start is taken over: tile (2, 7) of map 1 is
// (40, 140).
TEST_F(ArchiveReloadTest, TheTitleShowsTheNewGamesTitleAndStart) {
    open();
    window->perform(commandOfCharacter('i'));
    auto moved = twoMapGame();
    moved->general.startMap = 1;
    moved->general.startX = 2;
    moved->general.startY = 7;
    write(*moved);
    EXPECT_TRUE(watch->check().redraw);
    EXPECT_EQ(window->state.mode, State::TITLE);
    EXPECT_EQ(window->state.currentMap, 1);
    EXPECT_EQ(window->state.partyPosition, Point2D(40, 140));
}

TEST_F(ArchiveReloadTest, APlaceThatIsGoneSendsThePartyToTheStartWithALineThatGoes) {
    struct Case {
        const char* what;
        std::function<void(RPG&)> change;
        std::string line;
    } cases[] = {
        {"map removed", [](RPG& game) { game.maps.maps.resize(1); },
         "map 1 is gone: back to the start"},
        {"map shrunk",
         [](RPG& game) {
             // Map 1 is dropped and added again at 5 x 5; column 6 is then outside although row 2
             // is not.
             game.maps.maps.resize(1);
             addMap(game, 5, 5);
         },
         "tile 6,2 is outside map 1 now: back to the start"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write(*twoMapGame());
        open();
        ASSERT_NO_FATAL_FAILURE(walkToThePlace());
        auto changed = twoMapGame();
        c.change(*changed);
        write(*changed);
        const ArchiveWatch::Change change = watch->check();
        EXPECT_TRUE(change.redraw);
        EXPECT_NE(change.message.find(": " + c.line), std::string::npos) << change.message;
        EXPECT_EQ(window->notice, c.line);
        EXPECT_EQ(window->state.mode, State::MAP);
        EXPECT_EQ(window->state.currentMap, 0);
        // The start tile (5, 3) in pixels.
        EXPECT_EQ(window->state.partyPosition, Point2D(100, 60));
        EXPECT_TRUE(window->state.checkTag(7)) << "the tags stay";

        // The clock has stood still since the reload, so the notice's time counts from here: one
        // millisecond short it stays, and at the full time it goes and asks for a redraw.
        window->now += ArchiveWatch::startNoticeMilliseconds - 1;
        EXPECT_FALSE(watch->check().redraw);
        window->now += 1;
        EXPECT_TRUE(watch->check().redraw);
        EXPECT_EQ(window->notice, "");
    }
}

TEST_F(ArchiveReloadTest, AnArchiveThatFailsLeavesTheGameRunningWithTheReasonUntilAGoodOne) {
    struct Case {
        const char* what;
        std::function<void(const std::string&)> make;
        std::string reason;
    } cases[] = {
        {"garbage", [this](const std::string&) { writeBytes(std::string(3000, '\x9c')); },
         "the archive holds no map"},
        {"empty", [this](const std::string&) { writeBytes(""); }, "the archive holds no map"},
        {"FIFO",
         [](const std::string& p) {
             // mkfifo fails on a path that exists, so the old entry has to go first.
             fs::remove(p);
             // Opening a FIFO for reading waits for a writer and none comes here, so a watch that
             // simply opened the path would hang this test.
             ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0);
         },
         "Not a regular file (a FIFO)"},
        {"folder",
         [](const std::string& p) {
             fs::remove(p);
             fs::create_directory(p);
         },
         "Is a directory"},
        {"removed", [](const std::string& p) { fs::remove(p); }, "No such file or directory"},
    };
    // Opened once for all the cases: the same game has to live through every failure in turn.
    open();
    ASSERT_NO_FATAL_FAILURE(walkToThePlace());
    RPG* playing = window->rpg;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.make(path);
        // The file removed after the last case may lend its inode to this one, which then looks
        // like the same file written in place: that is read once two looks agree.
        ArchiveWatch::Change change = watch->check();
        if (!change.redraw) {
            change = watch->check();
        }
        // A redraw without a reload: the notice changed but the game did not.
        EXPECT_TRUE(change.redraw);
        EXPECT_FALSE(change.reloaded);
        EXPECT_NE(change.message.find(c.reason), std::string::npos) << change.message;
        EXPECT_NE(window->notice.find(c.reason), std::string::npos) << window->notice;
        EXPECT_EQ(window->rpg, playing) << "the old game plays on";
        EXPECT_EQ(window->state.currentMap, 1);
        // The game must still tick with the notice up.
        tick();
        EXPECT_EQ(window->state.mode, State::MAP);
        EXPECT_FALSE(watch->check().redraw) << "told once";
        // remove_all, as the case may have left a folder; the next one then starts from an empty
        // path.
        fs::remove_all(path);
    }
    write(*twoMapGame());
    // The second look is taken only when the first gives no redraw, which happens if the new file
    // got the old one's inode and seems to be written in place.
    EXPECT_TRUE(watch->check().redraw || watch->check().redraw);
    EXPECT_NE(window->rpg, playing);
    // This includes an empty notice, so the last failure's reason must be gone as well.
    expectThePlaceKept();
}

TEST_F(ArchiveReloadTest, AWatchStartedOnAMissingArchivePlaysItFromItsTitleWhenItComes) {
    // Undoes the constructor's write, so the watch starts from the stamp of a file that is not
    // there.
    fs::remove(path);
    open();
    EXPECT_EQ(window->state.mode, State::TITLE) << "an empty game";
    EXPECT_NE(window->notice.find("No such file"), std::string::npos);
    write(*twoMapGame());
    EXPECT_TRUE(watch->check().redraw);
    // The party never entered a map, so the arriving game begins at its title.
    EXPECT_EQ(window->state.mode, State::TITLE);
    EXPECT_EQ(window->rpg->maps.getSize(), 2u);
    EXPECT_EQ(window->notice, "");
}

TEST_F(ArchiveReloadTest, AFileWrittenInPlaceIsReadOnceItHoldsStill) {
    open();
    auto changed = twoMapGame("IN PLACE");
    addMap(*changed, 3, 3); // a size of its own, whatever the clock's grain
    ArchiveWriter archive;
    addGame(archive, *changed, "GAME");
    const std::string scratch = (folder / "scratch.rpg").string();
    ASSERT_TRUE(archive.writeFile(scratch));
    // Overwrites the existing file instead of renaming a new one over it as write() does, so the
    // path keeps its inode and could be seen half written.
    fs::copy_file(scratch, path, fs::copy_options::overwrite_existing);
    EXPECT_FALSE(watch->check().redraw) << "it may still be growing";
    // The second look finds the file as the first left it, which is taken as the sign that writing
    // has ended.
    EXPECT_TRUE(watch->check().redraw);
    EXPECT_STREQ(window->rpg->getTextbox(0)->getLine(1), "IN PLACE");
}

} // namespace
