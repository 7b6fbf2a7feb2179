/*
 * Looks windows up in a shared table; a negative id becomes a huge index, giving null.
 */
#include "ui/window_manager.hpp"

std::vector<Window*> WindowManager::viewports;
int WindowManager::currentWindow = -1;

WindowManager::~WindowManager() = default;

Window* WindowManager::windowOf(int windowID) {
    auto slot = static_cast<unsigned>(windowID);
    return slot < viewports.size() ? viewports[slot] : nullptr;
}
