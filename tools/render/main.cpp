// rpgplay-render ARCHIVE -o OUT.png: a picture of a game without a window: the window's own
// picture, a whole map, a backdrop, a tileset or a sprite sheet.

#include "cli/command_line.hpp"
#include "cli/guarded_main.hpp"
#include "data/game_file.hpp"
#include "data/rpg.hpp"
#include "game_pictures.hpp"
#include "io/printable.hpp"
#include "picture_marks.hpp"
#include "screen_picture.hpp"

#include <cstdio>
#include <memory>

namespace {

// The parser writes straight into these fields through the references given in describeOptions, so
// the object has to outlive the parse. A default stays in place when its option is not given.
struct Options {
    std::string archive;
    std::string output;
    bool screen = false;
    // Optional because 0 is a valid map number; the same holds for the backdrop and the tileset.
    std::optional<int> map;
    // Empty, or X and Y: the option takes exactly two values.
    std::vector<int> at;
    std::optional<double> zoom;
    bool isometric = false;
    int tick = 0;
    std::optional<int> backdrop;
    std::optional<int> tileset;
    // Empty, or the kind and the number, both kept as text because one list holds them;
    // readSprites turns them into their types.
    std::vector<std::string> sprites;
    int palette = 0;
    bool grid = false;
    int scale = 1;
};

// Hands the status back so that a caller can report and return in one statement.
int fail(const std::string& message, int status) {
    std::fprintf(stderr, "rpgplay-render: %s\n", printable(message).c_str());
    return status;
}

const char* description() {
    return "Draws a picture of a game archive into a PNG file, without a window.\n"
           "In a whole map (--map without --screen) every NPC placement is drawn; those with "
           "show-if conditions, shown only while their tags hold, are framed in magenta.";
}

// The options that pick the window's picture on a map.
void describeScreenOptions(CLI::App& app, Options& o, CLI::Option* screen, CLI::Option* map) {
    // Each option here needs both --screen and --map, so the parser refuses it with the whole-map
    // picture or the title. The two pointers must come from options already added to the same app.
    app.add_option("--at", o.at,
                   "With --screen --map: the party's tile X Y (default: the start tile on the "
                   "start map, else the map's first door, else its middle)")
        ->expected(2)
        ->needs(map)
        ->needs(screen);
    app.add_option("--zoom", o.zoom,
                   "With --screen --map: the view's zoom (1, the player's own, is the default)")
        ->needs(map)
        ->needs(screen);
    app.add_flag("--iso", o.isometric, "With --screen --map: the isometric view")
        ->needs(map)
        ->needs(screen);
    app.add_option("--tick", o.tick, "With --screen --map: ticks of tile animation first")
        ->check(CLI::NonNegativeNumber)
        ->needs(map)
        ->needs(screen);
}

// The options that name a picture of the game's parts; none of them goes with a map.
void describePictureOptions(CLI::App& app, Options& o, CLI::Option* screen, CLI::Option* map) {
    // The pointers are kept because the rules between the options are set below, once all three
    // exist.
    auto* backdrop = app.add_option("--backdrop", o.backdrop, "Backdrop N");
    auto* tileset = app.add_option("--tileset", o.tileset, "The 160 tiles of tileset N");
    auto* sprites = app.add_option("--sprites", o.sprites,
                                   "Every frame of sprite N of a KIND: walkabout, enemy-small, "
                                   "enemy-medium or enemy-large")
                        ->expected(2);
    app.add_option("--palette", o.palette, "With --sprites: the 16-colour palette (0 first)")
        ->needs(sprites);
    // --screen and --map may go together, so they are not excluded from each other, but neither
    // goes with a picture of a part.
    for (CLI::Option* picture : {backdrop, tileset, sprites}) {
        picture->excludes(screen)->excludes(map);
    }
    // CLI11 applies an exclusion in both directions, so three calls cover the three pairs.
    backdrop->excludes(tileset)->excludes(sprites);
    tileset->excludes(sprites);
}

void describeOptions(CLI::App& app, Options& o) {
    // This is help text only. The statuses returned come from cli::usageError and the RENDER_
    // constants, so a change there has to be repeated here.
    cli::describe(app, {"0  the picture was written", "1  the picture could not be written",
                        "2  wrong command line, unreadable archive, or no such map or picture"});
    app.add_option("ARCHIVE", o.archive, "The game archive (.rpg)")->required();
    app.add_option("-o,--output", o.output, "The PNG file to write")->required();
    // --screen and --map are added before the helper calls below, which take their pointers to set
    // needs and exclusions.
    auto* screen = app.add_flag("--screen", o.screen,
                                "The window's 640 x 400 picture: the title, or with --map the "
                                "walking scene on that map");
    auto* map =
        app.add_option("--map", o.map, "Map N: with --screen the window on it, else the whole map");
    // The grid is laid out for the whole map's 20-pixel tiles, hence the need for --map and the
    // exclusion of --screen.
    app.add_flag("--grid", o.grid,
                 "With --map alone: lines between the tiles (darker every 5) and the tile "
                 "coordinates X,Y every 5 tiles")
        ->needs(map)
        ->excludes(screen);
    app.add_option("--scale", o.scale, "Every pixel as a K x K square (1 to 8; default 1)")
        ->check(CLI::Range(1, 8));
    describeScreenOptions(app, o, screen, map);
    describePictureOptions(app, o, screen, map);
}

// The sprite sheet --sprites asks for. False, with the message, when its words are wrong.
bool readSprites(const Options& o, SpriteKind& kind, int& number, std::string& problem) {
    // Without --sprites this succeeds and leaves kind and number at the caller's values, which are
    // then not used.
    if (o.sprites.empty()) {
        return true;
    }
    if (!spriteKindNamed(o.sprites[0], kind)) {
        problem = "--sprites: no sprite kind " + o.sprites[0] +
                  " (walkabout, enemy-small, enemy-medium or enemy-large)";
        return false;
    }
    // std::stoi throws one exception for text without a number and another for a value beyond int;
    // both derive from std::exception and get the same message.
    try {
        number = std::stoi(o.sprites[1]);
    } catch (const std::exception&) {
        problem = "--sprites: " + o.sprites[1] + " is not a number";
        return false;
    }
    return true;
}

bool drawScreen(RPG& rpg, const Options& o, RgbaImage& image, std::string& problem, int& failure) {
    ScreenRequest request;
    request.map = o.map;
    // Without --at, x and y stay unset and renderScreen picks the tile itself.
    if (o.at.size() == 2) {
        request.x = o.at[0];
        request.y = o.at[1];
    }
    request.zoom = o.zoom;
    request.isometric = o.isometric;
    request.ticks = o.tick;
    std::string chosen;
    const bool drawn = renderScreen(rpg, request, image, &problem, &failure, &chosen);
    // renderScreen may describe a choice it made in chosen. That goes to standard output, and only
    // after a successful drawing; errors go to standard error.
    if (drawn && !chosen.empty()) {
        std::printf("rpgplay-render: %s\n", chosen.c_str());
    }
    return drawn;
}

// The picture the options ask for. False, with why and the exit status, when there is none.
bool drawPicture(RPG& rpg, const Options& o, SpriteKind kind, int spriteNumber, RgbaImage& image,
                 std::string& problem, int& failure) {
    // Set first because only drawScreen can replace it; the other pictures fail with this status.
    failure = RENDER_NOTHING_TO_DRAW;
    // Tested before the map, since --screen --map sets both and means the window's picture, not
    // the whole map.
    if (o.screen) {
        return drawScreen(rpg, o, image, problem, failure);
    }
    if (o.map) {
        const bool drawn = renderWholeMap(rpg, *o.map, image, &problem);
        if (drawn && o.grid) {
            // Must equal the tile size in game_pictures.cpp. The grid is drawn before render
            // scales the image, so with --scale 3 its lines end up 60 pixels apart.
            drawTileGrid(image, 20);
        }
        return drawn;
    }
    if (o.backdrop) {
        return renderBackdrop(rpg, *o.backdrop, image, &problem);
    }
    if (o.tileset) {
        return renderTileset(rpg, *o.tileset, image, &problem);
    }
    // No test is needed here: render has already refused a command line that names no picture, so
    // only --sprites is left.
    return renderSprites(rpg, kind, spriteNumber, o.palette, image, &problem);
}

int render(int argc, char** argv) {
    Options o;
    CLI::App app{description(), "rpgplay-render"};
    describeOptions(app, o);
    // Any value but cli::proceed is the exit status, and the run ends there.
    if (int status = cli::parse(app, argc, argv); status != cli::proceed) {
        return status;
    }
    // No single option can be marked as required, because any one of the five will do, so the
    // check is made by hand after the parse.
    if (!o.screen && !o.map && !o.backdrop && !o.tileset && o.sprites.empty()) {
        return fail("say what to draw: --screen, --map, --backdrop, --tileset or --sprites\n" +
                        cli::usageLine(app),
                    cli::usageError);
    }
    SpriteKind kind = SpriteKind::WALKABOUT;
    int spriteNumber = 0;
    std::string problem;
    // The words are checked before the archive is loaded, so a misspelt kind is reported without
    // reading the file.
    if (!readSprites(o, kind, spriteNumber, problem)) {
        return fail(problem, cli::usageError);
    }

    LoadedGame game = loadGame(o.archive);
    // An empty openError is the sign that the game was loaded; only then is game.rpg taken and
    // dereferenced.
    if (!game.openError.empty()) {
        return fail("cannot open " + o.archive + ": " + game.openError, cli::usageError);
    }
    std::unique_ptr<RPG> rpg = std::move(game.rpg);

    RgbaImage image;
    int failure = RENDER_NOTHING_TO_DRAW;
    if (!drawPicture(*rpg, o, kind, spriteNumber, image, problem, failure)) {
        return fail(problem, failure);
    }
    // Scaling works in place on the finished picture and can itself fail: 640 x 400 at scale 3
    // becomes 1920 x 1200.
    if (!scalePicture(image, o.scale, &problem)) {
        return fail(problem, RENDER_NOTHING_TO_DRAW);
    }
    // The output path is first used here, so a run that fails earlier leaves an existing file
    // alone. This failure has its own status, apart from having nothing to draw.
    if (!writePng(o.output, image, &problem)) {
        return fail(problem, RENDER_NOT_WRITTEN);
    }
    return 0;
}

} // namespace

// render runs inside cli::guarded, so an exception it lets through, such as std::bad_alloc for a
// large picture, reaches guarded before it could leave main.
int main(int argc, char** argv) {
    return cli::guarded("rpgplay-render", [&] { return render(argc, argv); });
}
