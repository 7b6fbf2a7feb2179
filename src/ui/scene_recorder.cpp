/*
 * Collects the draw calls that can reach the current projection, so that two frames can be
 * compared by their quads. start() empties the list, resets the HUD depth and sets the map view;
 * draw() then tests each rectangle with reaches() and stores those that pass. Without a new
 * start(), quads of the previous recording stay in the list.
 */
#include "ui/scene_recorder.hpp"

#include "data/rpg.hpp"
#include "ui/graphic_arguments.hpp"

#include <algorithm>
#include <cmath>
#include <cstdarg>

namespace {

// Outlined characters reach a unit beyond their rectangle; two units leave room to spare.
constexpr double margin = 2;

} // namespace

void SceneRecorder::start(int viewMode, double zoom) {
    quads.clear();
    hudDepth = 0;
    if (viewMode == 0) {
        topDown(zoom);
    } else {
        isometric(zoom);
    }
}

void SceneRecorder::topDown(double zoom) {
    // The same rectangle as the GL back end's top-down projection.
    int across = static_cast<int>(zoom * 320);
    int down = static_cast<int>(zoom * 200);
    // The remainder beyond whole 40-unit steps is split evenly: at zoom 1.5, down is 300, the
    // remainder 20, and top becomes 10 - 10 = 0.
    int left = 10 - (across % 40) / 2;
    int top = 10 - (down % 40) / 2;
    mapView = {static_cast<double>(left), static_cast<double>(top),
               static_cast<double>(left + across), static_cast<double>(top + down), false};
}

void SceneRecorder::isometric(double zoom) {
    mapView = {10, 10, 10 + 320 * zoom, 10 + 200 * zoom, true};
}

bool SceneRecorder::reaches(int x, int y, int width, int height) const {
    // The HUD has its own fixed rectangle but keeps the turn of the map view, so in an isometric
    // scene its quads are tested turned too.
    const Extent view = hudDepth > 0 ? Extent{10, 10, 330, 210, mapView.turned} : mapView;
    double left = x;
    double right = x + width;
    double top = y;
    double bottom = y + height;
    if (view.turned) {
        // The bounds of the rectangle turned 45 degrees about the origin, as the view turns it.
        const double half = std::sqrt(0.5);
        const double xs[4] = {left, left, right, right};
        const double ys[4] = {top, bottom, top, bottom};
        // Start inside out, so that the first corner replaces all four bounds.
        left = top = 1e300;
        right = bottom = -1e300;
        for (int i = 0; i < 4; ++i) {
            double turnedX = half * xs[i] - half * ys[i];
            double turnedY = half * xs[i] + half * ys[i];
            left = std::min(left, turnedX);
            right = std::max(right, turnedX);
            top = std::min(top, turnedY);
            bottom = std::max(bottom, turnedY);
        }
    }
    // The bounds of a turned rectangle are wider than the rectangle itself, so a quad just off the
    // view may be kept, but one that shows is not lost. Touching the margin counts as reaching.
    return right >= view.left - margin && left <= view.right + margin &&
           bottom >= view.top - margin && top <= view.bottom + margin;
}

void SceneRecorder::draw(Drawable::GraphicType type, int x, int y, int z, int width, int height,
                         int index, ...) {
    va_list args;
    va_start(args, index);
    // The type decides how many trailing numbers are read; reading more than the caller passed
    // would be undefined.
    DrawArguments a = readArguments(drawArgumentCount(type), args);
    va_end(args);
    if (type == Drawable::RESERVED || !reaches(x, y, width, height)) {
        return;
    }
    if (type == Drawable::MAPTILE && rpg) {
        // An animated tile shows the tile its pattern stands on now.
        if (const MaptileNode* tileset = rpg->getMaptile(static_cast<unsigned>(a.first))) {
            // Keeping the unresolved number would make two frames compare equal although the
            // pattern had moved on between them.
            index = tileset->resolveTile(index);
        }
    }
    quads.push_back({static_cast<int>(type), x, y, z, width, height, index, a.first, a.second,
                     a.third, hudDepth > 0});
}
