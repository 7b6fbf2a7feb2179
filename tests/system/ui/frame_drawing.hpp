#pragma once

#include "scene/scene.hpp"
#include "ui/graphics_backend.hpp"

// A frame as a back end draws it into a viewport, in the frame's view and zoom: what the
// identity test and the render bench ask of the batched and the reference back end alike.
inline void drawFrameInto(GraphicsBackend& out, const Scene& frame, const Viewport& viewport) {
    out.setViewport(viewport.x, viewport.y, viewport.width, viewport.height);
    if (frame.projection.turned()) {
        out.isometric(frame.projection.zoom);
    } else {
        out.topDown(frame.projection.zoom);
    }
    out.clear();
    out.render(frame);
    out.flush();
}
