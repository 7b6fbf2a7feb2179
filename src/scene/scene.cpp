/*
 * Compares two frames by walking both command lists side by side and stepping over commands marked
 * as unable to change a pixel, so frames that differ only in off-screen commands count as equal.
 */
#include "scene/scene.hpp"

namespace {

// The next visible command from `at` on, or `end`.
std::vector<DrawCommand>::const_iterator nextVisible(std::vector<DrawCommand>::const_iterator at,
                                                     std::vector<DrawCommand>::const_iterator end) {
    while (at != end && !at->visible) {
        ++at;
    }
    return at;
}

} // namespace

bool Scene::samePicture(const Scene& other) const {
    if (!(projection == other.projection) || notice != other.notice) {
        return false;
    }
    auto mine = nextVisible(commands.begin(), commands.end());
    auto theirs = nextVisible(other.commands.begin(), other.commands.end());
    while (mine != commands.end() && theirs != other.commands.end()) {
        if (!(*mine == *theirs)) {
            return false;
        }
        mine = nextVisible(mine + 1, commands.end());
        theirs = nextVisible(theirs + 1, other.commands.end());
    }
    // One list can run out first; a visible command left in the other makes the pictures differ.
    return mine == commands.end() && theirs == other.commands.end();
}
