/*
 * Opens an OpenGL context without any window through EGL, gives it a framebuffer object to draw
 * into, and reads the picture back. open() runs openDisplay, makeContext and makeFramebuffer in
 * that order, each needing the handles the one before stored. close() undoes whatever part was
 * made, so it serves failed opens, reopening and the destructor alike. The framebuffer function
 * pointers are shared by all contexts and looked up again on each open.
 */
#include "ui/offscreen_context.hpp"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdlib>
#include <cstring>

namespace {

// The framebuffer object functions are not part of GL 1.x: they are looked up once the
// context is current.
struct FramebufferFunctions {
    PFNGLGENFRAMEBUFFERSPROC genFramebuffers = nullptr;
    PFNGLBINDFRAMEBUFFERPROC bindFramebuffer = nullptr;
    PFNGLDELETEFRAMEBUFFERSPROC deleteFramebuffers = nullptr;
    PFNGLGENRENDERBUFFERSPROC genRenderbuffers = nullptr;
    PFNGLBINDRENDERBUFFERPROC bindRenderbuffer = nullptr;
    PFNGLDELETERENDERBUFFERSPROC deleteRenderbuffers = nullptr;
    PFNGLRENDERBUFFERSTORAGEPROC renderbufferStorage = nullptr;
    PFNGLFRAMEBUFFERRENDERBUFFERPROC framebufferRenderbuffer = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC checkFramebufferStatus = nullptr;

    // Stores the looked-up address in the typed pointer and reports whether there was one, so
    // load() can chain the lookups and stop at the first that is missing.
    template <class F> static bool find(F& function, const char* name) {
        function = reinterpret_cast<F>(eglGetProcAddress(name));
        return function != nullptr;
    }
    bool load() {
        return find(genFramebuffers, "glGenFramebuffers") &&
               find(bindFramebuffer, "glBindFramebuffer") &&
               find(deleteFramebuffers, "glDeleteFramebuffers") &&
               find(genRenderbuffers, "glGenRenderbuffers") &&
               find(bindRenderbuffer, "glBindRenderbuffer") &&
               find(deleteRenderbuffers, "glDeleteRenderbuffers") &&
               find(renderbufferStorage, "glRenderbufferStorage") &&
               find(framebufferRenderbuffer, "glFramebufferRenderbuffer") &&
               find(checkFramebufferStatus, "glCheckFramebufferStatus");
    }
};

FramebufferFunctions fbo;

// eglGetError also resets the error it returns, so call this once, straight after the EGL call
// that failed and before any other.
std::string eglProblem(const char* what) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%04X", static_cast<unsigned>(eglGetError()));
    return std::string(what) + " (EGL error " + code + ")";
}

} // namespace

OffscreenContext::~OffscreenContext() {
    close();
}

// Reopening drops the earlier context and its picture first, even if the new size is then refused.
// `error` must point to a string, since every failure writes to it.
bool OffscreenContext::open(int w, int h, std::string* error) {
    close();
    if (w <= 0 || h <= 0) {
        *error = "the picture has no size";
        return false;
    }
    // No close() is needed on this failure: openDisplay stores the display only after it has been
    // initialised.
    if (!openDisplay(error)) {
        return false;
    }
    if (!makeContext(error) || !makeFramebuffer(w, h, error)) {
        close();
        return false;
    }
    // A context made current without a surface has no window size to take its viewport from, so it
    // is set to the whole picture.
    glViewport(0, 0, w, h);
    return true;
}

bool OffscreenContext::openDisplay(std::string* error) {
    // The software rasteriser wakes one thread per core for every frame; the game's frames are
    // small. A setting the user made stays.
    setenv("LP_NUM_THREADS", "4", 0);
    // This is an extension function, so its address has to be asked for at run time and may be
    // missing.
    auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) {
        *error = "EGL cannot open a display without a window system";
        return false;
    }
    EGLDisplay egl =
        getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0;
    EGLint minor = 0;
    if (egl == EGL_NO_DISPLAY || !eglInitialize(egl, &major, &minor)) {
        *error = eglProblem("EGL cannot open Mesa's display without a surface");
        return false;
    }
    display = egl;
    return true;
}

bool OffscreenContext::makeContext(std::string* error) {
    auto egl = static_cast<EGLDisplay>(display);
    // The API must be bound before eglCreateContext, which otherwise makes a context for OpenGL
    // ES, EGL's default.
    if (!eglBindAPI(EGL_OPENGL_API)) {
        *error = eglProblem("EGL offers no desktop OpenGL");
        return false;
    }
    // No attributes: a compatibility context, which the 1.x drawing needs.
    EGLContext made = eglCreateContext(egl, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, nullptr);
    if (made == EGL_NO_CONTEXT) {
        *error = eglProblem("EGL cannot make an OpenGL context");
        return false;
    }
    // Stored before it is made current, so that close() can still destroy it if the next step
    // fails.
    context = made;
    if (!eglMakeCurrent(egl, EGL_NO_SURFACE, EGL_NO_SURFACE, made)) {
        *error = eglProblem("EGL cannot make the context current");
        return false;
    }
    return true;
}

bool OffscreenContext::makeFramebuffer(int w, int h, std::string* error) {
    // This needs the current context from makeContext. On failure framebuffer is still 0, which
    // tells close() not to call the delete functions.
    if (!fbo.load()) {
        *error = "the OpenGL context has no framebuffer objects";
        return false;
    }
    width = w;
    height = h;
    fbo.genFramebuffers(1, &framebuffer);
    // The framebuffer stays bound after this method: later drawing and the glReadPixels in
    // pixels() both go to it.
    fbo.bindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    fbo.genRenderbuffers(1, &colourBuffer);
    fbo.bindRenderbuffer(GL_RENDERBUFFER, colourBuffer);
    fbo.renderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    fbo.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                colourBuffer);
    fbo.genRenderbuffers(1, &depthBuffer);
    fbo.bindRenderbuffer(GL_RENDERBUFFER, depthBuffer);
    // The window's depth buffer has 24 bits too, so depth ties resolve the same way.
    fbo.renderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    fbo.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer);
    // The driver may refuse this size or these formats, and that shows only here, once both
    // buffers are attached.
    if (fbo.checkFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        *error = "the OpenGL context cannot draw into a " + std::to_string(w) + " x " +
                 std::to_string(h) + " picture";
        return false;
    }
    return true;
}

// False when nothing is open; the null context is tested before EGL is called.
bool OffscreenContext::makeCurrent() {
    return context && eglMakeCurrent(static_cast<EGLDisplay>(display), EGL_NO_SURFACE,
                                     EGL_NO_SURFACE, static_cast<EGLContext>(context));
}

void OffscreenContext::release() {
    if (display) {
        eglMakeCurrent(static_cast<EGLDisplay>(display), EGL_NO_SURFACE, EGL_NO_SURFACE,
                       EGL_NO_CONTEXT);
    }
}

std::vector<unsigned char> OffscreenContext::pixels() {
    // Widening the first factor makes the whole product std::size_t, so large sizes do not
    // overflow int. Before open() both sizes are 0 and the result is empty.
    std::vector<unsigned char> bottomUp(static_cast<std::size_t>(width) * height * 4);
    if (bottomUp.empty() || !makeCurrent()) {
        // If the context cannot be made current, the caller gets a buffer of full size filled with
        // zeros.
        return bottomUp;
    }
    glFinish();
    // Rows are packed without padding, which the row arithmetic below relies on.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    // GL counts rows from the bottom.
    std::vector<unsigned char> topDown(bottomUp.size());
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < height; ++y) {
        // At 640 x 400 a row is 2560 bytes, and the top row, y 0, comes from row 399 of what GL
        // returned.
        std::memcpy(&topDown[static_cast<std::size_t>(y) * row],
                    &bottomUp[static_cast<std::size_t>(height - 1 - y) * row], row);
    }
    return topDown;
}

void OffscreenContext::close() {
    auto egl = static_cast<EGLDisplay>(display);
    // GL objects can be deleted only while their context is current. If that fails they are left
    // to go with the context.
    if (context &&
        eglMakeCurrent(egl, EGL_NO_SURFACE, EGL_NO_SURFACE, static_cast<EGLContext>(context))) {
        // The framebuffer exists only once the functions were found.
        if (framebuffer) {
            fbo.deleteFramebuffers(1, &framebuffer);
            GLuint buffers[] = {colourBuffer, depthBuffer};
            fbo.deleteRenderbuffers(2, buffers);
        }
    }
    // Zeroed handles and null pointers make a second close() do nothing.
    framebuffer = colourBuffer = depthBuffer = 0;
    if (egl) {
        // Released before it is destroyed, because EGL puts off destroying a context that is still
        // current.
        eglMakeCurrent(egl, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (context) {
            eglDestroyContext(egl, static_cast<EGLContext>(context));
        }
        // The display stays initialised: terminating it unloads the driver with memory of its
        // own still held, and EGL hands out the same display again on the next open.
    }
    context = nullptr;
    display = nullptr;
    width = height = 0;
}
