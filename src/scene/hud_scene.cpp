#include "scene/scene_builder.hpp"

#include "data/rpg.hpp"
#include "engine/state.hpp"

#include <algorithm>
#include <cstring>

namespace {

constexpr int pictureLeft = 10;
constexpr int pictureTop = 10;
constexpr int backdropDepth = -60;
constexpr int enemyDepth = -50;
constexpr int textDepth = 0;
constexpr int glyphSize = 8;
constexpr int lineSpacing = 10;
constexpr int maxEnemies = 8;

int textLength(const char* text) {
    return text ? static_cast<int>(std::strlen(text)) : 0;
}

} // namespace

void SceneBuilder::backdrop(int index) {
    hudOn();
    add(Drawable::BACKDROP, pictureLeft, pictureTop, backdropDepth, 320, 200, index);
    hudOff();
}

void SceneBuilder::string(const char* text, int x, int y, int color) {
    hudOn();
    for (int k = 0; text && text[k] != 0; ++k) {
        add(Drawable::CHARACTER, x + glyphSize * k, y, textDepth, glyphSize, glyphSize,
            static_cast<int>(static_cast<unsigned char>(text[k])), color, 1);
    }
    hudOff();
}

void SceneBuilder::textbox(int index) {
    const Textbox* textbox = rpg ? rpg->getTextbox(index) : nullptr;
    if (!textbox || textbox->getBackdrop() == 0) {
        // Without a backdrop the walking scene stays visible under the box (also under a text
        // box number that names nothing, which shows no box).
        map();
    } else {
        backdrop(textbox->getBackdrop() - 1);
    }
    if (!textbox) {
        return;
    }
    hudOn();
    const Point2D position = textbox->getPosition();
    if (textbox->boxEnabled()) {
        add(Drawable::BOX, position.x + pictureLeft, position.y + pictureTop, textDepth,
            textbox->getWidth(), textbox->getHeight(), textbox->isTranslucent() ? 1 : 0,
            textbox->getBoxBodyColor(), textbox->getBorderColor());
    }
    for (int n = 1; n <= TextboxFields::lineCount; ++n) {
        // The lines start at the same column whatever the box's position.
        string(textbox->getLine(n), 18, position.y + lineSpacing * n + 4, textbox->getTextColor());
    }
    if (textbox->isChoiceboxEnabled()) {
        textboxChoices(*textbox);
    }
    hudOff();
}

void SceneBuilder::textboxChoices(const Textbox& textbox) {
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
    add(Drawable::BOX, boxX, boxY, textDepth, 8 * longer + 16, 24, textbox.isTranslucent() ? 1 : 0,
        textbox.getBoxBodyColor(), textbox.getBorderColor());
    for (int i = 1; i <= 2; ++i) {
        int color = state.getMenuItem() == i ? state.getSelectedColor() : textbox.getTextColor();
        string(textbox.getChoice(i), boxX + 8, boxY + 4 + lineSpacing * (i - 1), color);
    }
}

void SceneBuilder::enemyFormation() {
    hudOn();
    backdrop(state.getBackdrop());
    // The enemies are held without gaps: the first missing one ends the battle's list.
    for (int i = 0; i < maxEnemies; ++i) {
        const EnemyInstance* instance = state.getEnemyInstance(i);
        if (!instance) {
            break;
        }
        Point2D position = instance->getPos();
        enemy(instance, position.x, position.y);
    }
    hudOff();
}

void SceneBuilder::enemy(const Enemy* enemy, int x, int y) {
    hudOn();
    const PaletteGraphics* picture =
        enemy && rpg ? rpg->getEnemyGraphics(enemy->getPicture(), enemy->getSize()) : nullptr;
    // An enemy whose picture does not exist is not drawn.
    if (picture) {
        add(Drawable::ENEMY, x, y, enemyDepth, picture->getWidth(), picture->getHeight(),
            enemy->getPicture(), enemy->getPalette(), enemy->getSize());
    }
    hudOff();
}
