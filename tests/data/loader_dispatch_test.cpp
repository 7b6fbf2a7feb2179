#include "data/dispatch.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>

TEST(LoaderDispatch, NamesPickTheirRuleAndMap) {
    struct Case {
        std::string name;
        int rule; // 0: no rule
        int map;
    };
    const Case cases[] = {
        {"ARCHINYM.LMP", 1, -1},
        {"BROWSE.TXT", 2, -1},
        {"BINSIZE.BIN", 3, -1},
        {"DEFPASS.BIN", 4, -1},
        {"archinym.lmp", 0, -1}, // names are compared case-sensitively
        {"GAME.GEN", 5, -1},
        {"GEN", 5, -1},
        {"T01GEN", 5, -1}, // the last three characters decide
        {"GAME.T05", 6, 5},
        {"T99", 6, 99},
        {"100.T", 7, 100},
        {"+7.T", 7, 7},
        {"ABC.T", 7, 0}, // no leading number: map 0
        {"-0.T", 7, 0},
        {"GAME.P12", 8, 12},
        {"3.P", 9, 3},
        {"GAME.E00", 10, 0},
        {"250.E", 11, 250},
        {"GAME.D07", 12, 7},
        {"120.D", 13, 120},
        {"GAME.L03", 14, 3},
        {"101.L", 15, 101},
        {"GAME.N42", 16, 42},
        {"7.N", 17, 7},
        {"GAME.DOX", 18, -1},
        {"GAME.DT0", 19, -1}, // T is not a digit, so not a door links lump
        {"GAME.DT1", 20, -1},
        {"GAME.EFS", 21, -1},
        {"GAME.FOR", 22, -1},
        {"GAME.FNT", 23, -1},
        {"GAME.ITM", 24, -1},
        {"GAME.MAP", 25, -1},
        {"GAME.MAS", 26, -1},
        {"MN", 27, -1},
        {"GAME.MN", 27, -1},
        {"XMN", 0, -1}, // only "MN" itself or an ending ".MN"
        {"GAME.MXS", 28, -1},
        {"GAME.PAL", 29, -1},
        {"GAME.PT0", 30, -1},
        {"GAME.PT1", 31, -1},
        {"GAME.PT2", 32, -1},
        {"GAME.PT3", 33, -1},
        {"GAME.PT4", 34, -1},
        {"GAME.SAY", 35, -1},
        {"GAME.SHO", 36, -1},
        {"GAME.TAP", 37, -1},
        {"GAME.TIL", 38, -1},
        {"GAME.T01", 6, 1}, // a tilemap although TAP, TIL and TMN also start with T
        {"GAME.TMN", 39, -1},
        {"GAME.VEH", 40, -1},
        {"README", 0, -1},
        {"", 0, -1},
        {"T", 0, -1},
        {".T", 0, -1}, // shorter than three characters
        {"T5", 0, -1},
        {"GAME.T5X", 0, -1},
        {"32767.T", 7, 32767},
        {"32768.T", 0, -1}, // beyond the map numbers a name may carry
        {"-5.T", 0, -1},
        {"99999999999999999999.P", 0, -1},
    };
    for (const auto& c : cases) {
        RuleMatch match = findRule(c.name);
        int rule = match.rule ? match.rule->number : 0;
        EXPECT_EQ(rule, c.rule) << c.name;
        EXPECT_EQ(match.map, c.map) << c.name;
    }
}

TEST(LoaderDispatch, FortyRulesInOrderEachWithALabel) {
    auto rules = dispatchRules();
    ASSERT_EQ(rules.size(), 40u);
    std::set<std::string_view> labels;
    for (std::size_t i = 0; i < rules.size(); ++i) {
        EXPECT_EQ(rules[i].number, static_cast<int>(i) + 1);
        EXPECT_NE(rules[i].handler, nullptr);
        EXPECT_EQ(dispatchRuleLabel(rules[i].number), rules[i].label);
        labels.insert(rules[i].label);
    }
    EXPECT_EQ(labels.size(), 40u);
    EXPECT_EQ(dispatchRuleLabel(6), "T##");
    EXPECT_EQ(dispatchRuleLabel(19), "ends DT0");
    EXPECT_EQ(dispatchRuleLabel(0), "");
    EXPECT_EQ(dispatchRuleLabel(41), "");
}
