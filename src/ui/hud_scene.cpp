/*
 * Draws the flat screens of the game: a backdrop, a text box with its lines and choices, and the
 * enemies of a battle. The methods read the game data through rpg and the running state, then hand
 * pieces to the backend between toggleHUDOn and toggleHUDOff. These pairs nest, because the larger
 * methods call drawBackdrop, drawString and drawEnemy inside their own pair. drawTextboxChoices
 * opens no pair for its box and relies on the one drawTextbox holds.
 */
#include "ui/window.hpp"

#include "data/rpg.hpp"

#include <algorithm>
#include <cstring>

namespace {

constexpr int pictureLeft = 10;
constexpr int pictureTop = 10;
// The depths order the layers: enemies at -50 stand in front of the backdrop at -60, and text and
// boxes at 0 in front of both.
constexpr int backdropDepth = -60;
constexpr int enemyDepth = -50;
constexpr int textDepth = 0;
constexpr int glyphSize = 8;
constexpr int lineSpacing = 10;
constexpr int maxEnemies = 8;

// A null text counts as length 0, so a missing choice still gives a usable box width.
int textLength(const char* text) {
    return text ? static_cast<int>(std::strlen(text)) : 0;
}

} // namespace

void Window::drawBackdrop(int index) {
    backend->toggleHUDOn();
    backend->draw(Drawable::BACKDROP, pictureLeft, pictureTop, backdropDepth, 320, 200, index);
    backend->toggleHUDOff();
}

void Window::drawString(const char* text, int x, int y, int color) {
    backend->toggleHUDOn();
    // A null text draws nothing. The cast through unsigned char keeps codes above 127 from turning
    // negative where char is signed.
    for (int k = 0; text && text[k] != 0; ++k) {
        backend->draw(Drawable::CHARACTER, x + glyphSize * k, y, textDepth, glyphSize, glyphSize,
                      static_cast<int>(static_cast<unsigned char>(text[k])), color, 1);
    }
    backend->toggleHUDOff();
}

void Window::drawTextbox(int index) {
    const Textbox* textbox = rpg ? rpg->getTextbox(index) : nullptr;
    if (!textbox || textbox->getBackdrop() == 0) {
        // Without a backdrop the walking scene stays visible under the box (also under a text
        // box number that names nothing, which shows no box).
        drawMap();
    } else {
        // The box stores its backdrop counted from 1, as 0 means none: a stored 3 draws backdrop
        // 2.
        drawBackdrop(textbox->getBackdrop() - 1);
    }
    // Leaving before toggleHUDOn keeps the on and off calls paired.
    if (!textbox) {
        return;
    }
    backend->toggleHUDOn();
    const Point2D position = textbox->getPosition();
    if (textbox->boxEnabled()) {
        backend->draw(Drawable::BOX, position.x + pictureLeft, position.y + pictureTop, textDepth,
                      textbox->getWidth(), textbox->getHeight(), textbox->isTranslucent() ? 1 : 0,
                      textbox->getBoxBodyColor(), textbox->getBorderColor());
    }
    for (int n = 1; n <= TextboxFields::lineCount; ++n) {
        // The lines start at the same column whatever the box's position.
        drawString(textbox->getLine(n), 18, position.y + lineSpacing * n + 4,
                   textbox->getTextColor());
    }
    if (textbox->isChoiceboxEnabled()) {
        drawTextboxChoices(*textbox);
    }
    backend->toggleHUDOff();
}

void Window::drawTextboxChoices(const Textbox& textbox) {
    const int first = textLength(textbox.getChoice(1));
    const int second = textLength(textbox.getChoice(2));
    const int longer = std::max(first, second);
    const int shorter = std::min(first, second);
    const Point2D position = textbox.getPosition();
    const int boxX = 156 - 4 * shorter;
    // Below the text box, unless that would run past the bottom of the picture.
    const int boxY = position.y + textbox.getHeight() + 74 > 200
                         ? position.y - 74
                         : position.y + textbox.getHeight() + 50;
    // The box is 24 high, hence the 74 (50 + 24) in the test above. With y 4 and height 88 the sum
    // is 166, so it goes below at 142; with y 100 the sum is 262, so it goes above at 26. Choices
    // of 3 and 2 characters give a width of 8 * 3 + 16 = 40.
    backend->draw(Drawable::BOX, boxX, boxY, textDepth, 8 * longer + 16, 24,
                  textbox.isTranslucent() ? 1 : 0, textbox.getBoxBodyColor(),
                  textbox.getBorderColor());
    for (int i = 1; i <= 2; ++i) {
        // The menu item counts from 1, like the choices.
        int color = state.getMenuItem() == i ? state.getSelectedColor() : textbox.getTextColor();
        drawString(textbox.getChoice(i), boxX + 8, boxY + 4 + lineSpacing * (i - 1), color);
    }
}

void Window::drawEnemyFormation() {
    backend->toggleHUDOn();
    drawBackdrop(state.getBackdrop());
    // The enemies are held without gaps: the first missing one ends the battle's list.
    for (int i = 0; i < maxEnemies; ++i) {
        EnemyInstance* enemy = state.getEnemyInstance(i);
        if (!enemy) {
            break;
        }
        Point2D position = enemy->getPos();
        drawEnemy(enemy, position.x, position.y);
    }
    backend->toggleHUDOff();
}

void Window::drawEnemy(Enemy* enemy, int x, int y) {
    backend->toggleHUDOn();
    const PaletteGraphics* picture =
        enemy && rpg ? rpg->getEnemyGraphics(enemy->getPicture(), enemy->getSize()) : nullptr;
    // An enemy whose picture does not exist is not drawn.
    if (picture) {
        backend->draw(Drawable::ENEMY, x, y, enemyDepth, picture->getWidth(), picture->getHeight(),
                      enemy->getPicture(), enemy->getPalette(), enemy->getSize());
    }
    backend->toggleHUDOff();
}
