/*
 * Opens the GLUT window, reads its clock and finishes each frame, laying the wrapped notice over
 * the picture just before the swap.
 */
#include "ui/glut_platform.hpp"

#include "ui/window.hpp"

#include <GL/freeglut.h>

#include <vector>

// Special key codes reach the window untranslated, so its own constants must equal GLUT's; a
// mismatch stops the build.
static_assert(arrowKey::left == GLUT_KEY_LEFT && arrowKey::up == GLUT_KEY_UP &&
              arrowKey::right == GLUT_KEY_RIGHT && arrowKey::down == GLUT_KEY_DOWN);

namespace {

// The notice is wrapped at this many characters of GLUT's 8 by 13 bitmap font.
constexpr std::size_t noticeColumns = 72;

std::vector<std::string> wrapped(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        if (end - start > noticeColumns) {
            // Cuts at the last space that keeps the line within 72 characters: a space at offset
            // 70 gives a 70-character line and the next starts at 71. A space before `start`
            // belongs to an earlier line, so a longer word is split at 72 instead.
            std::size_t cut = text.rfind(' ', start + noticeColumns);
            end = cut != std::string::npos && cut > start ? cut : start + noticeColumns;
        }
        lines.push_back(text.substr(start, end - start));
        start = end;
        // Swallows the whole run of breaks, so blank lines vanish and each pass moves forward.
        while (start < text.size() && (text[start] == ' ' || text[start] == '\n')) {
            ++start;
        }
    }
    return lines;
}

void drawNotice(const std::string& notice) {
    glMatrixMode(GL_PROJECTION);
    // Both matrices are saved and later restored, so the projection set for the game survives the
    // notice.
    glPushMatrix();
    glLoadIdentity();
    // Window pixels of the 640 x 400 picture, y downward.
    glOrtho(0, 640, 400, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glColor3ub(255, 255, 255);
    int y = 40;
    for (const std::string& line : wrapped(notice)) {
        // The raster position takes the current colour, so the colour is set first; each character
        // then advances it. Baselines fall at 40, 58, 76.
        glRasterPos2i(24, y);
        for (char c : line) {
            glutBitmapCharacter(GLUT_BITMAP_8_BY_13, static_cast<unsigned char>(c));
        }
        y += 18;
    }
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}

} // namespace

int GLUTPlatform::openContext(const char* title, int width, int height, int x, int y) {
    // These settings apply to the next window created, so they come before glutCreateWindow.
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
    glutInitWindowSize(width, height);
    glutInitWindowPosition(x, y);
    return glutCreateWindow(title);
}

int GLUTPlatform::elapsedMilliseconds() {
    return glutGet(GLUT_ELAPSED_TIME);
}

void GLUTPlatform::showFrame(const std::string& notice) {
    if (!notice.empty()) {
        drawNotice(notice);
    }
    glutSwapBuffers();
}
