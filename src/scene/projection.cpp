/*
 * Turns the zoom into the area of scene units that the map view shows and tests whether a
 * rectangle touches the view in use. The half tile counts come from the same zoom and picture
 * size, so the cells visited by the map drawing keep pace with the visible area. Fitting the
 * picture into a window does not depend on the zoom.
 */
#include "scene/projection.hpp"

#include "world/geometry.hpp"

#include <algorithm>
#include <cmath>

namespace {

constexpr double pictureWidth = 320;
constexpr double pictureHeight = 200;
// Outlined characters reach a unit beyond their rectangle; two units leave room to spare.
constexpr double margin = 2;

} // namespace

Ortho Projection::map() const {
    if (turned()) {
        return {10, 10 + pictureWidth * zoom, 10 + pictureHeight * zoom, 10, -320, 320};
    }
    // The view snaps to whole units; an odd remainder of a tile's double is split evenly.
    int across = static_cast<int>(zoom * pictureWidth);
    // At zoom 1.5, down is 300 and 300 % 40 = 20, so the view runs from 0 to 300 instead of
    // starting at 10.
    int down = static_cast<int>(zoom * pictureHeight);
    int left = 10 - (across % 40) / 2;
    int top = 10 - (down % 40) / 2;
    return {static_cast<double>(left),
            static_cast<double>(left + across),
            static_cast<double>(top + down),
            static_cast<double>(top),
            -0.5,
            1000};
}

Ortho Projection::hud() {
    // No zoom enters here, so the HUD keeps its size while the map view grows.
    return {10, 10 + pictureWidth, 10 + pictureHeight, 10, -0.5, 1000};
}

bool Projection::reaches(int x, int y, int width, int height, bool inHud) const {
    const Ortho view = of(inHud);
    double left = x;
    double right = x + width;
    double top = y;
    double bottom = y + height;
    if (turned()) {
        // The bounds of the rectangle turned 45 degrees about the origin, as the view turns it.
        const double half = std::sqrt(0.5);
        const double xs[4] = {left, left, right, right};
        const double ys[4] = {top, bottom, top, bottom};
        // Start values beyond the coordinates in use, so the first corner replaces all four.
        left = top = 1e300;
        right = bottom = -1e300;
        for (int i = 0; i < 4; ++i) {
            // A 20 x 20 rectangle at the origin gets bounds of about -14.1..14.1 across and
            // 0..28.3 down. These bounds enclose more than the turned rectangle, so one just
            // outside the view may still pass.
            double turnedX = half * xs[i] - half * ys[i];
            double turnedY = half * xs[i] + half * ys[i];
            left = std::min(left, turnedX);
            right = std::max(right, turnedX);
            top = std::min(top, turnedY);
            bottom = std::max(bottom, turnedY);
        }
    }
    return right >= view.left - margin && left <= view.right + margin &&
           bottom >= view.top - margin && top <= view.bottom + margin;
}

double Projection::tilesAcross(double zoom) {
    return zoom * pictureWidth / geometry::tileSize;
}

double Projection::tilesDown(double zoom) {
    return zoom * pictureHeight / geometry::tileSize;
}

int Projection::halfColumns() const {
    // With 20-unit tiles and zoom 1 this is 16 * 0.5 + 1 = 9; the added one covers a partly
    // scrolled or cut-off tile.
    return static_cast<int>(tilesAcross(zoom) * 0.5 + 1);
}

int Projection::halfRows() const {
    return static_cast<int>(tilesDown(zoom) * 0.5 + 1);
}

Viewport Projection::fitted(int windowWidth, int windowHeight) {
    // The smaller ratio makes both sides fit: an 800 x 600 window gives 2.5 and a picture of 800 x
    // 500. A negative window size counts as scale 0.
    double scale =
        std::max(0.0, std::min(windowWidth / pictureWidth, windowHeight / pictureHeight));
    auto width = static_cast<int>(pictureWidth * scale);
    auto height = static_cast<int>(pictureHeight * scale);
    return {(width % 320) / 2, (height % 200) / 2, width, height};
}
