#pragma once

// How scene units reach window pixels, said once for the scene builder, the renderers and the
// window: the view (top-down, or turned 45 degrees), the zoom and the viewport.
//
// In the HUD projection and in the top-down one at zoom 1, x runs from 10 (left) to 330 (right)
// and y from 10 (top) to 210 (bottom); a larger z is nearer the viewer.

// Where the 320 x 200 picture lies in the window, in window pixels (y from the bottom, as the GL
// counts).
struct Viewport {
    int x = 0;
    int y = 0;
    int width = 640;
    int height = 400;

    bool operator==(const Viewport&) const = default;
};

// An orthographic projection as glOrtho takes it.
struct Ortho {
    double left, right, bottom, top, nearest, farthest;
};

struct Projection {
    enum View { TOP_DOWN = 0, ISOMETRIC = 1 };

    View view = TOP_DOWN;
    double zoom = 1.0;
    Viewport viewport;

    bool operator==(const Projection&) const = default;

    bool turned() const { return view == ISOMETRIC; }
    // The map projection of the view at the zoom.
    Ortho map() const;
    // The fixed 320 x 200 projection of text boxes, battles and the title (turned with the view).
    static Ortho hud();
    // The projection quads are drawn in: the HUD one or the map one.
    Ortho of(bool inHud) const { return inHud ? hud() : map(); }

    // Whether a rectangle of scene units can touch a pixel of the projection it is drawn in.
    bool reaches(int x, int y, int width, int height, bool inHud) const;

    // The map grid around the camera: half the tiles across (and down) the view, plus one.
    int halfColumns() const;
    int halfRows() const;
    // How many tiles the view spans at a zoom.
    static double tilesAcross(double zoom);
    static double tilesDown(double zoom);

    // The viewport that fits the 320 x 200 picture into a window of this size, keeping its
    // aspect. The offsets come from the remainders of the scaled size, not from the window size.
    static Viewport fitted(int windowWidth, int windowHeight);
};
