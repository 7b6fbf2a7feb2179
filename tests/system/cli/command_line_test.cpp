// Every program's command line: the same --help, --version and messages for wrong options.

#include "support/program_run.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Program {
    const char* name;
    const char* path;
};

const Program programs[] = {
    {"rpgplay", RPGPLAY_PLAYER},        {"rpgplay-info", RPGPLAY_INFO},
    {"rpgplay-build", RPGPLAY_BUILD},   {"rpgplay-export", RPGPLAY_EXPORT},
    {"rpgplay-sample", RPGPLAY_SAMPLE}, {"rpgplay-render", RPGPLAY_RENDER},
    {"rpgplay-replay", RPGPLAY_REPLAY},
};

TEST(CommandLine, HelpShowsUsageOptionsAndExitStatusesOnStandardOutput) {
    for (const Program& program : programs) {
        ProgramRun run = runProgram(program.path, {"--help"});
        EXPECT_EQ(run.exitCode, 0) << program.name;
        EXPECT_EQ(run.err, "") << program.name;
        EXPECT_NE(run.out.find(std::string("Usage: ") + program.name + " "), std::string::npos)
            << run.out;
        EXPECT_NE(run.out.find("--version"), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("Exit status:\n  0  "), std::string::npos) << run.out;
    }
}

TEST(CommandLine, VersionIsTheProjectVersion) {
    for (const Program& program : programs) {
        ProgramRun run = runProgram(program.path, {"--version"});
        EXPECT_EQ(run.exitCode, 0) << program.name;
        EXPECT_EQ(run.out, std::string(program.name) + " " + RPGPLAY_VERSION + "\n");
    }
}

// The tools refuse what they do not know; the player plays its first free argument instead.
TEST(CommandLine, UnknownOptionsAreRefusedAlikeWithStatusTwo) {
    for (const Program& program : programs) {
        if (program.path == std::string(RPGPLAY_PLAYER)) {
            continue;
        }
        ProgramRun run = runProgram(program.path, {"--no-such-option", "a", "b", "-o", "c"});
        EXPECT_EQ(run.exitCode, 2) << program.name;
        EXPECT_EQ(run.out, "") << program.name;
        EXPECT_EQ(run.err.rfind(std::string(program.name) + ": ", 0), 0u) << run.err;
        EXPECT_NE(run.err.find("--no-such-option"), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(std::string("\nUsage: ") + program.name), std::string::npos)
            << run.err;
        EXPECT_NE(run.err.find("Run with --help for more information."), std::string::npos);
    }
}

// The player's archive is the first argument that is not one of its own options, whatever it
// starts with; "--" ends its options; further arguments are named on one line and ignored. Run
// without a display, the player says which archive it read before the window fails to open.
TEST(CommandLine, ThePlayerPlaysItsFirstFreeArgumentAndIgnoresTheRest) {
    TempFolder folder("player-arguments");
    folder.write("-x.rpg", "");
    struct Case {
        std::vector<std::string> arguments;
        std::string archiveLine;
        std::string ignoredLine; // empty: no such line
    };
    const Case cases[] = {
        {{"-x.rpg"}, "rpgplay: -x.rpg: the archive holds no map\n", ""},
        {{"game.rpg", "-z"},
         "rpgplay: cannot open game.rpg: No such file or directory\n",
         "rpgplay: ignoring further arguments: -z\n"},
        {{"--record", "session.txt", "-x.rpg", "--fullscreen", "more"},
         "rpgplay: -x.rpg: the archive holds no map\n",
         "rpgplay: ignoring further arguments: --fullscreen more\n"},
        {{"--", "--record", "-x.rpg"},
         "rpgplay: cannot open --record: No such file or directory\n",
         "rpgplay: ignoring further arguments: -x.rpg\n"},
        // A flag takes no value: what follows it is still the archive, "--" still ends options.
        {{"--watch", "-x.rpg", "more"},
         "rpgplay: -x.rpg: the archive holds no map\n",
         "rpgplay: ignoring further arguments: more\n"},
        {{"--watch", "--", "--watch"},
         "rpgplay: cannot open --watch: No such file or directory\n",
         ""},
    };
    for (const Case& c : cases) {
        std::vector<std::string> command = {
            "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "-C", folder.path().string(), RPGPLAY_PLAYER};
        command.insert(command.end(), c.arguments.begin(), c.arguments.end());
        ProgramRun run = runProgram("env", command);
        const std::string& first = c.arguments.front();
        EXPECT_NE(run.exitCode, 2) << first << ": " << run.err;
        EXPECT_NE(run.err.find(c.archiveLine), std::string::npos) << run.err;
        const std::size_t ignored = run.err.find("ignoring");
        if (c.ignoredLine.empty()) {
            EXPECT_EQ(ignored, std::string::npos) << run.err;
        } else {
            EXPECT_NE(run.err.find(c.ignoredLine), std::string::npos) << run.err;
            EXPECT_EQ(run.err.find("ignoring", ignored + 1), std::string::npos) << run.err;
        }
    }
}

TEST(CommandLine, MissingArgumentsAreNamed) {
    ProgramRun build = runProgram(RPGPLAY_BUILD, {"sources"});
    EXPECT_EQ(build.exitCode, 2);
    EXPECT_NE(build.err.find("OUTPUT.rpg is required"), std::string::npos) << build.err;
    ProgramRun replay = runProgram(RPGPLAY_REPLAY, {});
    EXPECT_EQ(replay.exitCode, 2);
    EXPECT_NE(replay.err.find("ARCHIVE is required"), std::string::npos) << replay.err;
}

} // namespace
