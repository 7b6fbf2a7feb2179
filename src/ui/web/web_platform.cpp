#include "ui/web/web_platform.hpp"

#include <emscripten.h>
#include <emscripten/html5.h>

int WebPlatform::openContext(const char*, int width, int height, int, int) {
    emscripten_set_canvas_element_size("#canvas", width, height);
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    // As on the desktop: an opaque picture with a depth buffer, no smoothing of edges. The
    // drawing buffer is kept between frames because a frame is drawn only when a tick is due,
    // and the page (and its tests) may read the canvas at any time.
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.antialias = EM_FALSE;
    attributes.preserveDrawingBuffer = EM_TRUE;
    attributes.majorVersion = 1;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context =
        emscripten_webgl_create_context("#canvas", &attributes);
    if (context <= 0) {
        // Nothing can be drawn: the page says so and the player stops here, before anything
        // would call GL.
        EM_ASM({ Module.failed("This browser cannot draw with WebGL."); });
        emscripten_exit_with_live_runtime();
    }
    emscripten_webgl_make_context_current(context);
    // The fixed-function emulation sets itself up for contexts that its own windowing code
    // makes; this one is made through the page's canvas, so it is told here.
    EM_ASM({
        Module.useWebGL = true;
        GLImmediate.init();
    });
    start = emscripten_get_now();
    // The one window on the page takes the id the desktop's first window gets.
    return 1;
}

int WebPlatform::elapsedMilliseconds() {
    return static_cast<int>(emscripten_get_now() - start);
}

void WebPlatform::showFrame(const std::string& notice) {
    if (notice == shownNotice) {
        return;
    }
    shownNotice = notice;
    EM_ASM({ Module.showNotice(UTF8ToString($0)); }, notice.c_str());
}
