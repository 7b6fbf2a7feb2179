#include "world/npc_presence.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace {

NPC withConditions(short first, short second, short activation = NPC::USE_KEY) {
    NPC npc;
    npc.tag1 = first;
    npc.tag2 = second;
    npc.activation = activation;
    return npc;
}

} // namespace

TEST(NPCPresence, BothConditionsShowAndEitherBlocks) {
    struct Case {
        const char* what;
        NPC npc;
        std::set<int> holding;
        bool drawn;
        bool blocking;
    };
    const Case cases[] = {
        {"no conditions", withConditions(0, 0), {}, true, true},
        {"one condition that holds", withConditions(5, 0), {5}, true, true},
        {"one condition that fails still blocks", withConditions(5, 0), {}, false, true},
        {"the second alone fails", withConditions(0, -6), {}, false, true},
        {"one of two holds", withConditions(5, 6), {6}, false, true},
        {"both hold", withConditions(5, -6), {5, -6}, true, true},
        {"both fail", withConditions(5, 6), {}, false, false},
        {"a step-on NPC never blocks", withConditions(0, 0, NPC::STEP_ON), {}, true, false},
    };
    for (const Case& c : cases) {
        const NPCStanding standing =
            npcStanding(c.npc, [&](int condition) { return c.holding.count(condition) > 0; });
        EXPECT_EQ(standing.drawn, c.drawn) << c.what;
        EXPECT_EQ(standing.usable, c.drawn) << c.what;
        EXPECT_EQ(standing.blocking, c.blocking) << c.what;
    }
}

TEST(NPCPresence, ConditionsDifferOnlyWhenBothAreSetAndNotTheSame) {
    EXPECT_TRUE(conditionsCanDiffer(withConditions(5, 6)));
    EXPECT_TRUE(conditionsCanDiffer(withConditions(5, -5)));
    EXPECT_FALSE(conditionsCanDiffer(withConditions(5, 0)));
    EXPECT_FALSE(conditionsCanDiffer(withConditions(0, 6)));
    EXPECT_FALSE(conditionsCanDiffer(withConditions(7, 7)));
}

TEST(NPCPresence, OnlyAPlacementThatNamesADefinitionIsPresent) {
    Map map;
    map.npcs.push_back(std::make_unique<NPC>());
    map.npcLocations[0]->setID(0);
    map.npcLocations[1]->setID(1); // no definition 1
    map.npcLocations[3]->setID(0);
    const auto always = [](int) { return true; };
    EXPECT_TRUE(npcPresence(map, 0, always).present());
    EXPECT_EQ(npcPresence(map, 0, always).placement, map.npcLocations.at(0));
    EXPECT_FALSE(npcPresence(map, 1, always).present());
    EXPECT_FALSE(npcPresence(map, 2, always).present()) << "an empty slot";
    EXPECT_TRUE(npcPresence(map, 3, always).drawn);
    for (int outside : {-1, 4, NPCLocationList::slotCount}) {
        const NPCPresence presence = npcPresence(map, outside, always);
        EXPECT_FALSE(presence.present()) << outside;
        EXPECT_FALSE(presence.drawn || presence.blocking) << outside;
    }
}
