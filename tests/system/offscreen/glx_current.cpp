/*
 * Keeps the thread's GLX display, drawable and context from remember, so that release can detach
 * the context and restore rebind it; sync needs it current for glFinish.
 */
#include "glx_current.hpp"

#include <GL/glx.h>

bool GlxCurrent::remember() {
    display = glXGetCurrentDisplay();
    drawable = glXGetCurrentDrawable();
    context = glXGetCurrentContext();
    return display && drawable && context;
}

void GlxCurrent::sync() const {
    glFinish();
    XSync(static_cast<Display*>(display), False);
}

void GlxCurrent::release() const {
    glXMakeCurrent(static_cast<Display*>(display), None, nullptr);
}

void GlxCurrent::restore() const {
    glXMakeCurrent(static_cast<Display*>(display), drawable, static_cast<GLXContext>(context));
}
