/*
 * Connects GLUT's plain function callbacks to Window objects. openWindow() enters a window in the
 * table and registers the callbacks; input and drawing then go to GLUT's current window, while
 * ticks go to currentWindow. The tick loop alternates between the idle callback and a one-shot
 * timer.
 */
#include "ui/glut_manager.hpp"

#include "ui/glut_window.hpp"

#include <GL/freeglut.h>
#include <cstdlib>

// The window table holds bare pointers to these, so an entry has to outlive every callback that
// may look it up.
std::vector<std::unique_ptr<Window>> GLUTManager::openedWindows;

namespace {

// GLUT makes the event's window current before calling its callback, so the current id names the
// receiver. Callers skip the event on null.
Window* callbackWindow() {
    return WindowManager::windowOf(glutGetWindow());
}

} // namespace

GLUTManager::GLUTManager() {
    // On the software rasteriser every frame wakes all its threads, one per core by default;
    // the game's frames are small, and four threads draw them as fast at a fraction of the idle
    // cost. A setting the user made stays.
    setenv("LP_NUM_THREADS", "4", 0);
    // glutInit takes writable strings and may edit the argument list, so these are static arrays
    // rather than literals.
    static char programName[] = "run";
    static char* arguments[] = {programName, nullptr};
    int count = 1;
    glutInit(&count, arguments);
}

void GLUTManager::createWindow(const char* title, int width, int height, int x, int y, RPG* rpg) {
    openWindow(std::make_unique<GLUTWindow>(title, width, height, x, y, rpg));
}

void GLUTManager::openWindow(std::unique_ptr<Window> window) {
    int id = window->getID();
    currentWindow = id;
    if (id >= 0) {
        // Ids index the table directly: id 1 on an empty table grows it to two slots, with slot 0
        // left null.
        if (viewports.size() <= static_cast<unsigned>(id)) {
            viewports.resize(static_cast<std::size_t>(id) + 1, nullptr);
        }
        viewports[static_cast<unsigned>(id)] = window.get();
    }
    openedWindows.push_back(std::move(window));
    // Apart from the global idle callback, these attach to GLUT's current window, so the new
    // window must still be current here.
    glutDisplayFunc(draw);
    glutIdleFunc(mainLoop);
    glutKeyboardFunc(keyboard);
    glutSpecialFunc(specialKeys);
    glutMouseFunc(mousePressed);
    glutMotionFunc(mouseDragged);
    glutPassiveMotionFunc(mouseMoved);
    glutReshapeFunc(reshape);
}

void GLUTManager::run() {
    glutMainLoop();
}

void GLUTManager::mainLoop() {
    if (currentWindow <= 0) {
        return;
    }
    Window* window = windowOf(currentWindow);
    if (!window) {
        return;
    }
    // GLUT selects no window before idle or timer callbacks, so it is done here before the tick.
    glutSetWindow(currentWindow);
    window->main();
    int wait = window->millisecondsUntilTick();
    if (wait > 0) {
        // A registered idle callback keeps GLUT from blocking, so it is removed until the timer
        // fires. With 12 ms left, resumeIdle() puts it back after about 12 ms; at zero it stays
        // registered.
        glutIdleFunc(nullptr);
        glutTimerFunc(static_cast<unsigned>(wait), resumeIdle, 0);
    }
}

void GLUTManager::resumeIdle(int) {
    glutIdleFunc(mainLoop);
    mainLoop();
}

void GLUTManager::draw() {
    if (Window* window = callbackWindow()) {
        window->draw();
    }
}

void GLUTManager::keyboard(unsigned char key, int x, int y) {
    if (Window* window = callbackWindow()) {
        window->keyboard(key, x, y);
    }
}

void GLUTManager::specialKeys(int key, int x, int y) {
    if (Window* window = callbackWindow()) {
        window->specialKeys(key, x, y);
    }
}

void GLUTManager::mousePressed(int button, int state, int x, int y) {
    if (Window* window = callbackWindow()) {
        window->mousePressed(button, state, x, y);
    }
}

void GLUTManager::mouseDragged(int x, int y) {
    if (Window* window = callbackWindow()) {
        window->mouseDragged(x, y);
    }
}

void GLUTManager::mouseMoved(int x, int y) {
    if (Window* window = callbackWindow()) {
        window->mouseMoved(x, y);
    }
}

void GLUTManager::reshape(int width, int height) {
    if (Window* window = callbackWindow()) {
        window->reshape(width, height);
    }
}

void GLUTManager::mouseScrolled(int a, int b, int c, int d) {
    if (Window* window = callbackWindow()) {
        window->mouseScrolled(a, b, c, d);
    }
}
