#pragma once

#include <string>
#include <sys/types.h>

// A private X server (Xvfb) for tests that need a display: started on a free display number,
// made the DISPLAY of this process, stopped when the object goes or the process ends. Starting
// fails (and says why) when Xvfb is not installed or does not come up.
class XvfbDisplay {
  public:
    XvfbDisplay() = default;
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;
    ~XvfbDisplay();

    bool start(std::string* error);
    void stop();
    // ":N" once started.
    const std::string& name() const { return displayName; }

  private:
    pid_t server = -1;
    std::string displayName;
};
