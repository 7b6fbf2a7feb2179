#pragma once

#include "data/lump_kinds.hpp"
#include "io/lump.hpp"

#include <span>
#include <string_view>

class RPG;

// Map numbers that lump names may carry. Every map up to the one named is created, so the bound
// keeps a name like "2000000000.T" from building millions of empty maps; a lump naming a number
// outside it matches no map rule and is reported as unknown.
inline constexpr int maxMapNumber = 32767;

// What a handler is given: the stream at the lump's first data byte, and what the name said.
struct LumpContext {
    Lump& lump;
    RPG& rpg;
    int size;       // the lump's data size, never negative
    int map;        // the map the name designates, -1 when the rule takes none
    int recordSize; // the rule's record size, 0 when the handler works it out itself
};

// The loader's dispatch rules are the lump kinds (lump_kinds.hpp).
using DispatchRule = LumpKind;

struct RuleMatch {
    const DispatchRule* rule = nullptr; // null when no rule knows the name
    int map = -1;
};

// The size of one map header record: the record-size table's entry for map data, or 40 when the
// archive gives none or gives one that could not move the stream forward.
int mapRecordSize(const RPG& rpg);

// The rules in the order they are tried.
std::span<const DispatchRule> dispatchRules();
// The first rule that takes a lump of this name.
RuleMatch findRule(std::string_view name);
// The label of rule `number`; empty for a number that is no rule.
std::string_view dispatchRuleLabel(int number);
