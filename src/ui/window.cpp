/*
 * Turns elapsed time into game steps and frames. A tick that is due advances the state by its
 * mode, builds the resulting scene and calls draw() only if that scene differs from the last one
 * or a frame is owed. During that draw, drawScene() renders the stored scene instead of building
 * it again. The routines for single parts skip the comparison and render at once. The back end
 * must exist before openGame(), which hands it the database, viewport and projection.
 */
#include "ui/window.hpp"

#include "data/rpg.hpp"
#include "scene/scene_builder.hpp"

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
    viewport = {0, 0, width, height};
    backend->setViewport(0, 0, width, height);
    // Goes with viewMode 0: the back end and projection() must agree on the view.
    backend->topDown(state.zoom);
}

// With an interval of 56, 20 ms after a tick this gives 36; after 70 ms it gives 0, never a
// negative wait.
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
    // Counts from now, so lost time is not made up: a tick due at 56 but run at 100 puts the next
    // at 156.
    lastTick = now;
    switch (state.mode) {
    case State::BATTLE:
    case State::NO_GAME:
        state.toggleSelectedColor();
        break;
    case State::MAP:
        tickCount += 1;
        advanceTileAnimation();
        // Tiles animate on each of these ticks, the map moves on every second one, so at most once
        // per 112 ms.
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
        drawingShown = true;
        draw();
        drawingShown = false;
    }
}

bool Window::sceneChanged() {
    Scene next = buildFrame();
    // An owed frame is drawn even when its picture is the same.
    if (framesOwed == 0 && next.samePicture(shown)) {
        return false;
    }
    // From 2 this goes to 1, then 0, where it stays and the comparison alone decides.
    framesOwed = std::max(0, framesOwed - 1);
    shown = std::move(next);
    return true;
}

Projection Window::projection() const {
    return {viewMode == 0 ? Projection::TOP_DOWN : Projection::ISOMETRIC, state.zoom, viewport};
}

Scene Window::buildFrame() const {
    return buildScene(rpg, state, projection(), notice);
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
    viewport = Projection::fitted(width, height);
    backend->setViewport(viewport.x, viewport.y, viewport.width, viewport.height);
    // Keeps a higher debt, such as the 2 at start-up. If the tick below is not yet due, the frame
    // stays owed to a later one.
    framesOwed = std::max(framesOwed, 1);
    main();
}

void Window::drawScene() {
    if (drawingShown) {
        backend->render(shown);
    } else {
        backend->render(buildFrame());
    }
}

// Leaves `shown` and framesOwed alone, so the tick's comparison knows nothing of what is drawn
// here.
void Window::renderPart(const std::function<void(SceneBuilder&)>& part) {
    SceneBuilder builder(rpg, state, projection());
    part(builder);
    backend->render(builder.take());
}

void Window::drawMap() {
    renderPart([](SceneBuilder& scene) { scene.map(); });
}

void Window::drawNPCLayer(int centreTileX, int centreTileY, int scrollX, int scrollY,
                          int halfColumns, int halfRows, int footOffset, int depth, Map* map) {
    renderPart([&](SceneBuilder& scene) {
        scene.npcLayer(centreTileX, centreTileY, scrollX, scrollY, halfColumns, halfRows,
                       footOffset, depth, map);
    });
}

void Window::drawHeroLayer(int centreTileX, int centreTileY, int scrollX, int scrollY,
                           int halfColumns, int halfRows, int footOffset, int depth) {
    renderPart([&](SceneBuilder& scene) {
        scene.heroLayer(centreTileX, centreTileY, scrollX, scrollY, halfColumns, halfRows,
                        footOffset, depth);
    });
}

void Window::drawTextbox(int index) {
    renderPart([&](SceneBuilder& scene) { scene.textbox(index); });
}

void Window::drawEnemyFormation() {
    renderPart([](SceneBuilder& scene) { scene.enemyFormation(); });
}

void Window::drawEnemy(Enemy* enemy, int x, int y) {
    renderPart([&](SceneBuilder& scene) { scene.enemy(enemy, x, y); });
}

void Window::drawBackdrop(int index) {
    renderPart([&](SceneBuilder& scene) { scene.backdrop(index); });
}

void Window::drawString(const char* text, int x, int y, int color) {
    renderPart([&](SceneBuilder& scene) { scene.string(text, x, y, color); });
}
