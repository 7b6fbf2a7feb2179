/*
 * Looks up what is known of a dispatch rule through lumpKind, with a fallback in each function for
 * a rule that has no entry.
 */
#include "lump_rules.hpp"

const char* ruleContent(int rule) {
    const LumpKind* kind = lumpKind(rule);
    return kind ? kind->content : "unknown";
}

LumpLayout ruleLayout(int rule) {
    const LumpKind* kind = lumpKind(rule);
    if (!kind) {
        return {};
    }
    LumpLayout layout = kind->layout;
    // A records layout may leave its size at 0; the kind's own record size then fills it in.
    if (layout.kind == LumpLayout::Kind::Records && layout.recordSize == 0) {
        layout.recordSize = kind->recordSize;
    }
    return layout;
}

std::string lumpTarget(const LumpReport& lump) {
    if (!lumpKind(lump.rule)) {
        return {};
    }
    std::string target = ruleContent(lump.rule);
    if (lump.map >= 0) {
        target += " of map " + std::to_string(lump.map);
    }
    return target;
}
