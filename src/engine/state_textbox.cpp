#include "engine/state.hpp"

#include "data/rpg.hpp"

namespace {

// The jump, battle and jump-after conditions treat -1 as "always".
bool holdsOrAlways(const State& state, int condition) {
    return condition == -1 || state.checkTag(condition);
}

} // namespace

void State::useNPC(NPC::Activation activation) {
    Map* map = currentMapRecord();
    if (!map) {
        return;
    }
    int x = partyTileX();
    int y = partyTileY();
    switch (activation) {
    case NPC::USE_KEY:
        // The tile ahead; facing the edge of the map, the party's own tile.
        switch (partyDirection) {
        case 0:
            y -= y > 0 ? 1 : 0;
            break;
        case 1:
            x += x < mapSize.x - 1 ? 1 : 0;
            break;
        case 2:
            y += y < mapSize.y - 1 ? 1 : 0;
            break;
        case 3:
            x -= x > 0 ? 1 : 0;
            break;
        default:
            break;
        }
        break;
    case NPC::STEP_ON:
        break;
    default:
        return;
    }
    for (short entry : occupantsAt(x, y)) {
        const NPCPresence presence = npcPresence(*map, entry);
        const NPC* npc = presence.npc;
        if (!presence.usable || npc->getActivationType() != activation || npc->getTextbox() == 0) {
            continue;
        }
        int usedUpTag = npc->getUsable();
        if (usedUpTag == 0) {
            showTextbox(npc->getTextbox());
        } else if (checkTag(-usedUpTag)) {
            // A once-only NPC: turning its tag on uses it up.
            showTextbox(npc->getTextbox());
            setTag(usedUpTag);
        }
        return;
    }
}

void State::showTextbox(int n) {
    mode = TEXTBOX;
    menuItem = 1;
    currentTextbox = n;
    const Textbox* textbox = rpg ? rpg->getTextbox(n) : nullptr;
    if (!textbox) {
        mode = MAP;
        return;
    }
    if (holdsOrAlways(*this, textbox->getJumpConditional()) && textbox->getJumpParameter() >= 0) {
        currentTextbox = textbox->getJumpParameter();
    }
    if (checkTag(textbox->getSetTagConditional())) {
        setTag(textbox->getSetTagParameter(1));
        setTag(textbox->getSetTagParameter(2));
    }
    if (!rpg->getTextbox(currentTextbox)) {
        // The jump led to a box without a record: there is nothing to show.
        mode = MAP;
    }
}

void State::useTextbox() {
    const Textbox* textbox = rpg ? rpg->getTextbox(currentTextbox) : nullptr;
    if (!textbox) {
        mode = MAP;
        return;
    }
    if (textbox->isChoiceboxEnabled()) {
        setTag(textbox->getChoiceTag(menuItem));
    }
    bool battleShown = false;
    if (holdsOrAlways(*this, textbox->getBattleConditional())) {
        loadBattle(textbox->getEnemyFormation());
        battleShown = mode == BATTLE;
    }
    int next = textbox->getNextTextbox();
    bool goesOn = holdsOrAlways(*this, textbox->getJumpAfterConditional()) && next >= 0;
    if (battleShown) {
        // The chain waits for the battle to end (endBattle).
        textboxAfterBattle = goesOn ? next : -1;
        return;
    }
    if (goesOn) {
        showTextbox(next);
    } else {
        mode = MAP;
    }
}
