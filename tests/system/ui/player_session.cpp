/*
 * Runs the player as a child process and drives it through shell calls to xdotool. start brings up
 * the display, forks and executes the program, then polls until its window is visible and has the
 * focus. The window number found there is what capture reads, and key presses go to the focused
 * window, so start has to succeed before the rest is used. The destructor ends the child and
 * collects it.
 */
#include "player_session.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace {

// The first line a shell command prints.
std::string firstLineOf(const std::string& command) {
    std::string line;
    if (std::FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        if (std::fgets(buffer, sizeof buffer, pipe)) {
            line = buffer;
        }
        pclose(pipe);
    }
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) {
        line.pop_back();
    }
    return line;
}

void pause(int milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

} // namespace

PlayerSession::PlayerSession(std::string program, std::string screenshotDir)
    : program(std::move(program)), screenshotDir(std::move(screenshotDir)) {}

PlayerSession::~PlayerSession() {
    // This runs before the members are destroyed, so the player is gone before its display is torn
    // down. A session that never started has player at -1 and nothing to end.
    if (player > 0) {
        kill(player, SIGTERM);
        waitpid(player, nullptr, 0);
    }
}

void PlayerSession::start(const std::string& archive, const std::vector<std::string>& options) {
    std::string error;
    ASSERT_TRUE(display.start(&error)) << error;
    ASSERT_EQ(std::system("command -v xdotool >/dev/null"), 0)
        << "xdotool is not installed (scripts/setup.sh installs it)";
    player = fork();
    ASSERT_GE(player, 0);
    if (player == 0) {
        std::vector<char*> arguments = {program.data()};
        for (const std::string& option : options) {
            arguments.push_back(const_cast<char*>(option.c_str()));
        }
        arguments.push_back(const_cast<char*>(archive.c_str()));
        // execv finds the end of the argument list by this null pointer.
        arguments.push_back(nullptr);
        execv(program.c_str(), arguments.data());
        // Reached only when execv fails. _exit ends the child without running the exit handlers it
        // inherited from the test program.
        _exit(127);
    }
    // The window can be found by its name a moment before it is shown, and a window that is
    // not shown yet cannot take the focus: on a busy machine that moment is long.
    bool focused = false;
    // Up to 150 rounds of 100 ms, so the window gets at least 15 seconds. No output from the
    // search counts as window 0 and leads to another round.
    for (int attempt = 0; attempt < 150 && !focused; ++attempt) {
        pause(100);
        std::string found =
            firstLineOf("xdotool search --onlyvisible --name '^GUI Test$' 2>/dev/null");
        window = found.empty() ? 0 : std::stoul(found);
        focused =
            window != 0 &&
            std::system(("xdotool windowfocus --sync " + std::to_string(window) + " 2>/dev/null")
                            .c_str()) == 0;
    }
    ASSERT_NE(window, 0u) << "the player opened no window named \"GUI Test\"";
    ASSERT_TRUE(focused) << "the player's window did not take the focus";
    pause(500);
}

void PlayerSession::press(const std::string& key, int settle) {
    ASSERT_EQ(std::system(("xdotool key " + key).c_str()), 0) << key;
    pause(settle);
}

Screenshot PlayerSession::capture() const {
    return captureWindow(window, windowWidth, windowHeight);
}

void PlayerSession::save(const Screenshot& picture, const std::string& name) const {
    EXPECT_EQ(picture.width, windowWidth) << "no screenshot of " << name;
    if (picture.width > 0) {
        picture.savePng(screenshotDir + "/" + name + ".png");
    }
}

Screenshot PlayerSession::shot(const std::string& name) {
    Screenshot picture = capture();
    save(picture, name);
    return picture;
}

bool PlayerSession::running() {
    // With WNOHANG waitpid returns at once, and 0 means that the child has not ended.
    return player > 0 && waitpid(player, nullptr, WNOHANG) == 0;
}
