/*
 * Posts synthetic key events to one window over a display connection of its own, until the caller
 * sets the stop flag. Each turn sleeps, builds one event, notes the time under the caller's mutex,
 * then sends the event as a press and again as a release. The flag is read once a turn, so the
 * sender can run on for about one more wait after it is set.
 */
#include "x_keys.hpp"

#include <GL/glx.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <random>
#include <thread>

unsigned long currentGLWindow() {
    return glXGetCurrentDrawable();
}

void sendKeys(unsigned long window, KeyPlan plan, const std::atomic<bool>& stop,
              std::vector<std::chrono::steady_clock::time_point>& sent, std::mutex& guard) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        return;
    }
    const KeyCode idleKey = XKeysymToKeycode(display, XK_x);
    const KeyCode right = XKeysymToKeycode(display, XK_Right);
    const KeyCode left = XKeysymToKeycode(display, XK_Left);
    // A fixed seed, so that each run draws the same series of gaps.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> gap(37, 143);
    for (int count = 0; !stop; ++count) {
        int wait = plan == KeyPlan::WALK ? 100 : gap(random);
        std::this_thread::sleep_for(std::chrono::milliseconds(wait));
        XKeyEvent event{};
        event.display = display;
        event.window = window;
        event.root = DefaultRootWindow(display);
        event.same_screen = True;
        // Twenty turns of 100 ms make a leg of 2 s: counts 0 to 19 go right, 20 to 39 left, 40 to
        // 59 right again.
        event.keycode = plan == KeyPlan::WALK ? ((count / 20) % 2 == 0 ? right : left) : idleKey;
        event.type = KeyPress;
        {
            std::lock_guard<std::mutex> lock(guard);
            // Stamped before the send, so that the noted time includes the cost of the X calls.
            sent.push_back(std::chrono::steady_clock::now());
        }
        XSendEvent(display, window, True, KeyPressMask, reinterpret_cast<XEvent*>(&event));
        event.type = KeyRelease;
        XSendEvent(display, window, True, KeyReleaseMask, reinterpret_cast<XEvent*>(&event));
        XFlush(display);
    }
    XCloseDisplay(display);
}
