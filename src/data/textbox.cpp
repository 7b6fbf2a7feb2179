/*
 * Turns a text box's stored fields into what is drawn, and moves those fields to and from their
 * 400-byte record. The getters compute sizes, colors and positions on demand, leaving the stored
 * values untouched, so a box that is read and written keeps its raw numbers.
 */
#include "data/textbox.hpp"

#include "data/record_fields.hpp"
#include "io/record_io.hpp"

int Textbox::getHeight() const {
    // Each step of shrink takes 4 pixels off: 0 gives 88, 5 gives 68.
    return 88 - 4 * shrink;
}

int Textbox::getTextColor() const {
    // A stored 0 selects color 15, so color 0 itself cannot be chosen.
    return textColor == 0 ? 15 : textColor;
}
int Textbox::getBoxBodyColor() const {
    // Each style moves 16 palette entries on: style 2 has body 50 and border 60.
    return static_cast<short>(boxStyle * 16 + 18);
}
int Textbox::getBorderColor() const {
    return static_cast<short>(boxStyle * 16 + 28);
}

int Textbox::getSetTagParameter(int n) const {
    return n == 1 ? setTagParameter1 : n == 2 ? setTagParameter2 : 0;
}

int Textbox::getChoiceTag(int n) const {
    return n == 1 ? choiceTag1 : n == 2 ? choiceTag2 : 0;
}

Point2D Textbox::getPosition() const {
    return Point2D(4, static_cast<short>(4 * verticalPosition + 4));
}

const char* Textbox::getLine(int n) const {
    return n >= 1 && n <= lineCount ? lines[n - 1].data() : nullptr;
}

const char* Textbox::getChoice(int n) const {
    return n == 1 ? choice1.data() : n == 2 ? choice2.data() : nullptr;
}

// The order of the calls is the record's layout, so a field moved or left out shifts all that
// follow. The unnamed bytes and numbers are carried for the same reason.
template <class IO> void transfer(IO& io, TextboxFields& box) {
    // Text fields are raw: only the field width is transferred, the extra NUL stays in memory.
    for (auto& line : box.lines) {
        io.bytes(line.data(), TextboxFields::lineField);
    }
    io.bytes(&box.byteAfterLines, 1);
    io.number(box.jumpConditional);
    io.number(box.jumpParameter);
    io.number(box.setTagConditional);
    io.number(box.setTagParameter1);
    io.number(box.setTagParameter2);
    io.number(box.battleConditional);
    io.number(box.enemyFormation);
    io.numbers(box.numbersAfterBattle);
    io.number(box.jumpAfterConditional);
    io.number(box.nextTextbox);
    io.numbers(box.numbersAfterNext);
    io.bytes(&box.byteBeforeFlags, 1);
    flagBitsAt(io, std::array{&box.choiceboxEnabled, &box.hideBox, &box.opaque, &box.fourthFlag});
    io.bytes(box.choice1.data(), TextboxFields::choiceField);
    io.number(box.choiceTag1);
    io.bytes(&box.byteAfterChoice1, 1);
    io.bytes(box.choice2.data(), TextboxFields::choiceField);
    io.number(box.choiceTag2);
    io.bytes(box.bytesAfterChoice2);
    io.number(box.verticalPosition);
    io.number(box.shrink);
    io.number(box.textColor);
    io.number(box.boxStyle);
    io.number(box.backdrop);
    io.number(box.numberAfterBackdrop);
    io.bytes(box.trailingBytes);
}

Lump& operator>>(Lump& lump, Textbox& textbox) {
    // The cast picks the transfer for the stored fields, leaving the Drawable part out of the
    // record.
    return readRecord(lump, static_cast<TextboxFields&>(textbox));
}
Lump& operator<<(Lump& lump, Textbox& textbox) {
    return writeRecord(lump, static_cast<TextboxFields&>(textbox));
}
