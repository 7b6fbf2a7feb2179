#include "ui/window.hpp"

#include "data/rpg.hpp"

#include <algorithm>

Window::Window() {
    state.mode = State::MAP;
    state.currentMap = 0;
}

Window::~Window() = default;

void Window::openGame(RPG* database, int width, int height) {
    rpg = database;
    if (rpg) {
        backend->setRPG(rpg);
    }
    // Title screen on the start map with the party on the start point; NO_GAME without a game.
    state.startGame(rpg);
    viewMode = 0;
    backend->setViewport(0, 0, width, height);
    backend->topDown(state.zoom);
}

int Window::millisecondsUntilTick() {
    int elapsed = getTime() - lastTick;
    return elapsed >= tickInterval ? 0 : tickInterval - elapsed;
}

bool Window::waitsForInput() const {
    // Kept beside main(): these are the modes whose tick advances nothing that is drawn.
    return framesOwed == 0 && (state.mode == State::TITLE || state.mode == State::NO_GAME);
}

void Window::main() {
    int now = getTime();
    if (now - lastTick < tickInterval) {
        return;
    }
    lastTick = now;
    switch (state.mode) {
    case State::BATTLE:
    case State::NO_GAME:
        state.toggleSelectedColor();
        break;
    case State::MAP:
        tickCount += 1;
        advanceTileAnimation();
        if (tickCount == 2) {
            // Walking, doors and step-on NPCs move at half the tick rate.
            state.tickMap();
            tickCount = 0;
        }
        break;
    case State::TEXTBOX:
        state.toggleSelectedColor();
        advanceTileAnimation();
        break;
    default:
        break;
    }
    if (sceneChanged()) {
        draw();
    }
}

bool Window::sceneChanged() {
    auto& recording = static_cast<SceneRecorder&>(*recorder);
    recording.rpg = rpg;
    recording.start(viewMode, state.zoom);
    std::swap(backend, recorder);
    drawScene();
    std::swap(backend, recorder);
    bool same = shown.mode == state.mode && shown.viewMode == viewMode &&
                shown.zoom == state.zoom && shown.notice == notice &&
                shown.quads == recording.quads;
    if (same && framesOwed == 0) {
        return false;
    }
    framesOwed = std::max(0, framesOwed - 1);
    shown.mode = state.mode;
    shown.viewMode = viewMode;
    shown.zoom = state.zoom;
    shown.notice = notice;
    std::swap(shown.quads, recording.quads);
    return true;
}

void Window::advanceTileAnimation() {
    if (!rpg) {
        return;
    }
    const Map* map = rpg->getMap(static_cast<unsigned>(state.currentMap));
    if (!map) {
        return;
    }
    if (MaptileNode* tileset = rpg->getMaptile(static_cast<unsigned>(map->getTileset()))) {
        tileset->animations[0].update();
        tileset->animations[1].update();
    }
}

void Window::fitView(int width, int height) {
    double scale = std::max(0.0, std::min(width / 320.0, height / 200.0));
    auto viewWidth = static_cast<int>(320 * scale);
    auto viewHeight = static_cast<int>(200 * scale);
    // The offsets come from the remainders of the scaled size, not from the window size.
    backend->setViewport((viewWidth % 320) / 2, (viewHeight % 200) / 2, viewWidth, viewHeight);
    framesOwed = std::max(framesOwed, 1);
    main();
}

void Window::drawScene() {
    switch (state.mode) {
    case State::BATTLE:
        drawEnemyFormation();
        break;
    case State::MAP:
        drawMap();
        break;
    case State::TEXTBOX:
        drawTextbox(state.currentTextbox);
        break;
    case State::TITLE:
        if (rpg) {
            drawBackdrop(rpg->getTitleBackdrop());
        }
        break;
    default:
        break;
    }
}
