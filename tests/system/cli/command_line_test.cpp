// Every program's command line: the same --help, --version and messages for wrong options.

#include "support/program_run.hpp"

#include <gtest/gtest.h>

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

TEST(CommandLine, UnknownOptionsAreRefusedAlikeWithStatusTwo) {
    for (const Program& program : programs) {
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

TEST(CommandLine, MissingArgumentsAreNamed) {
    ProgramRun build = runProgram(RPGPLAY_BUILD, {"sources"});
    EXPECT_EQ(build.exitCode, 2);
    EXPECT_NE(build.err.find("OUTPUT.rpg is required"), std::string::npos) << build.err;
    ProgramRun replay = runProgram(RPGPLAY_REPLAY, {});
    EXPECT_EQ(replay.exitCode, 2);
    EXPECT_NE(replay.err.find("ARCHIVE is required"), std::string::npos) << replay.err;
}

} // namespace
