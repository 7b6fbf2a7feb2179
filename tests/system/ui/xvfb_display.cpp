#include "xvfb_display.hpp"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

bool exists(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0;
}

// The pid written in a display's lock file by the server that holds it; -1 when none.
long lockOwner(int number) {
    std::ifstream lock("/tmp/.X" + std::to_string(number) + "-lock");
    long pid = -1;
    lock >> pid;
    return lock ? pid : -1;
}

bool displayInUse(int number) {
    return exists("/tmp/.X" + std::to_string(number) + "-lock") ||
           exists("/tmp/.X11-unix/X" + std::to_string(number));
}

} // namespace

XvfbDisplay::~XvfbDisplay() {
    stop();
}

bool XvfbDisplay::start(std::string* error) {
    // Spread concurrent test processes over the display numbers.
    int first = 100 + static_cast<int>(getpid() % 400);
    for (int attempt = 0; attempt < 50; ++attempt) {
        int number = first + attempt;
        if (displayInUse(number)) {
            continue;
        }
        std::string name = ":" + std::to_string(number);
        pid_t child = fork();
        if (child < 0) {
            *error = std::string("fork: ") + std::strerror(errno);
            return false;
        }
        if (child == 0) {
            // The server goes with the test process, however that ends.
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            int quiet = open("/dev/null", O_WRONLY);
            if (quiet >= 0) {
                dup2(quiet, STDOUT_FILENO);
                dup2(quiet, STDERR_FILENO);
            }
            execlp("Xvfb", "Xvfb", name.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
                   "-noreset", static_cast<char*>(nullptr));
            _exit(127);
        }
        const std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
        for (int wait = 0; wait < 200; ++wait) {
            int status = 0;
            if (waitpid(child, &status, WNOHANG) == child) {
                if (WIFEXITED(status) && WEXITSTATUS(status) == 127) {
                    *error = "Xvfb is not installed (scripts/setup.sh installs it)";
                    return false;
                }
                break; // lost a race for this display number: try the next one
            }
            // Ours only when the lock names our server: another test may have won the number.
            if (exists(socket) && lockOwner(number) == child) {
                server = child;
                displayName = name;
                setenv("DISPLAY", name.c_str(), 1);
                // The socket appears just before the server accepts connections.
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        if (server < 0) {
            kill(child, SIGTERM);
            waitpid(child, nullptr, 0);
        }
    }
    *error = "no free display number for Xvfb, or Xvfb did not start";
    return false;
}

void XvfbDisplay::stop() {
    if (server > 0) {
        kill(server, SIGTERM);
        waitpid(server, nullptr, 0);
        server = -1;
    }
}
