/*
 * Turns the game state into a scene: frame() picks the routine for the mode, add() completes and
 * stores each command, and take() hands over the result. add() stamps a command with the HUD depth
 * of that moment, so HUD switches have to surround the calls they apply to.
 */
#include "scene/scene_builder.hpp"

#include "data/rpg.hpp"
#include "engine/state.hpp"

SceneBuilder::SceneBuilder(const RPG* database, const State& game, const Projection& projection)
    : rpg(database), state(game) {
    scene.projection = projection;
}

void SceneBuilder::frame() {
    switch (state.mode) {
    case State::BATTLE:
        enemyFormation();
        break;
    case State::MAP:
        map();
        break;
    case State::TEXTBOX:
        textbox(state.currentTextbox);
        break;
    case State::TITLE:
        if (rpg) {
            backdrop(rpg->getTitleBackdrop());
        }
        break;
    default:
        break;
    }
}

void SceneBuilder::add(Drawable::GraphicType type, int x, int y, int z, int width, int height,
                       int index, int first, int second, int third) {
    DrawCommand command{type, x, y, z, width, height, index, first, second, third, hud, index};
    if (type == Drawable::MAPTILE && rpg) {
        // An animated tile shows the tile its pattern stands on now.
        if (const MaptileNode* tileset = rpg->getMaptile(static_cast<unsigned>(first))) {
            command.shows = tileset->resolveTile(index);
        }
    }
    command.visible =
        type != Drawable::RESERVED && scene.projection.reaches(x, y, width, height, hud > 0);
    scene.commands.push_back(command);
}

Scene SceneBuilder::take(const std::string& notice) {
    // The move leaves the member's contents unspecified, so it is replaced by a fresh scene. The
    // projection is put back because add() tests visibility against it.
    Scene taken = std::move(scene);
    taken.notice = notice;
    scene = Scene{};
    scene.projection = taken.projection;
    hud = 0;
    return taken;
}

Scene buildScene(const RPG* rpg, const State& state, const Projection& projection,
                 const std::string& notice) {
    SceneBuilder builder(rpg, state, projection);
    builder.frame();
    return builder.take(notice);
}
