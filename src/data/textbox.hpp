#pragma once

#include "io/lump.hpp"
#include "pictures/drawable.hpp"
#include "world/point2d.hpp"

#include <array>

// The stored fields of a text box. Texts are raw bytes without a length; each buffer keeps one
// NUL past its field so that a text filling the whole field still ends.
struct TextboxFields {
    static constexpr int lineCount = 8;
    static constexpr int lineField = 38;
    static constexpr int choiceField = 15;

    bool operator==(const TextboxFields&) const = default;

    std::array<std::array<char, lineField + 1>, lineCount> lines{};
    char byteAfterLines = 0;
    short jumpConditional = 0;
    short jumpParameter = 0;
    short setTagConditional = 0;
    short setTagParameter1 = 0;
    short setTagParameter2 = 0;
    short battleConditional = 0;
    short enemyFormation = 0;
    std::array<short, 4> numbersAfterBattle{};
    short jumpAfterConditional = 0;
    short nextTextbox = 0;
    std::array<short, 8> numbersAfterNext{};
    char byteBeforeFlags = 0;
    bool choiceboxEnabled = false; // flags bit 0
    bool hideBox = false;          // flags bit 1
    bool opaque = false;           // flags bit 2
    bool fourthFlag = false;       // flags bit 3, carried; bits 4..7 are not kept
    std::array<char, choiceField + 1> choice1{};
    short choiceTag1 = 0;
    char byteAfterChoice1 = 0;
    std::array<char, choiceField + 1> choice2{};
    short choiceTag2 = 0;
    std::array<char, 2> bytesAfterChoice2{};
    short verticalPosition = 0;
    short shrink = 0;
    short textColor = 0;
    short boxStyle = 0;
    short backdrop = 0;
    short numberAfterBackdrop = 0;
    std::array<char, 2> trailingBytes{};
};

// One page of dialogue with its choice, show and dismiss actions. As a picture it has the box's
// size and no pixels of its own.
class Textbox : public Drawable, public TextboxFields {
  public:
    static constexpr int recordSize = 400;

    int getWidth() const override { return 312; }
    int getHeight() const override;
    short getPixel(int) const override { return 0; }

    int getTextColor() const;
    int getBoxBodyColor() const;
    int getBorderColor() const;
    int getBackdrop() const { return backdrop; }
    int getJumpConditional() const { return jumpConditional; }
    int getJumpParameter() const { return jumpParameter; }
    int getSetTagConditional() const { return setTagConditional; }
    // Parameter 1 or 2; 0 for any other n.
    int getSetTagParameter(int n) const;
    int getBattleConditional() const { return battleConditional; }
    int getEnemyFormation() const { return enemyFormation; }
    int getJumpAfterConditional() const { return jumpAfterConditional; }
    int getNextTextbox() const { return nextTextbox; }
    Point2D getPosition() const;
    // Line 1..8 or choice 1..2; null for any other n.
    const char* getLine(int n) const;
    const char* getChoice(int n) const;
    // Tag of choice 1 or 2; 0 for any other n.
    int getChoiceTag(int n) const;
    bool boxEnabled() const { return !hideBox; }
    bool isTranslucent() const { return !opaque; }
    bool isChoiceboxEnabled() const { return choiceboxEnabled; }

    bool operator==(const Textbox& other) const {
        return static_cast<const TextboxFields&>(*this) == static_cast<const TextboxFields&>(other);
    }
};

Lump& operator>>(Lump& lump, Textbox& textbox);
Lump& operator<<(Lump& lump, Textbox& textbox);
