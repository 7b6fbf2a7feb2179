#pragma once

#include "screen_capture.hpp"
#include "xvfb_display.hpp"

#include <string>
#include <sys/types.h>
#include <vector>

// One run of the real player on its own X server: it finds the player's window, sends it real
// key events (xdotool, through the XTEST extension) and takes screenshots of it. Failures are
// reported as test failures, so callers wrap start and press in ASSERT_NO_FATAL_FAILURE.
class PlayerSession {
  public:
    static constexpr int windowWidth = 640;
    static constexpr int windowHeight = 400;

    // `program` is the player to run; screenshots are saved in `screenshotDir` as NAME.png.
    PlayerSession(std::string program, std::string screenshotDir);
    PlayerSession(const PlayerSession&) = delete;
    PlayerSession& operator=(const PlayerSession&) = delete;
    ~PlayerSession();

    // Starts the player with `options` before the archive.
    void start(const std::string& archive, const std::vector<std::string>& options = {});
    // One real key press and release, then time for the tick to show it.
    void press(const std::string& key, int settle = 400);
    // The window as it is now.
    Screenshot capture() const;
    // Saves a screenshot as NAME.png for a person to look at.
    void save(const Screenshot& picture, const std::string& name) const;
    // The window as it is now, also saved.
    Screenshot shot(const std::string& name);
    bool running();

  private:
    std::string program;
    std::string screenshotDir;
    XvfbDisplay display;
    pid_t player = -1;
    unsigned long window = 0;
};
