/*
 * Draws whole frames of the title, textbox and battle modes into a recorder and compares
 * positions, sizes, indices and colours with fixed numbers. A test first changes the game data or
 * the window's state, then takes a frame, which also checks that the HUD switches are balanced,
 * and picks out the draws of one kind. Single drawing calls such as drawString add to the same
 * record, so it is cleared before them. Game and window share the data by pointer, so a change
 * shows in the next frame.
 */
#include "ui_fixture.hpp"

#include <gtest/gtest.h>

#include <cstring>

using namespace ui_test;

namespace {

class HudSceneTest : public ::testing::Test {
  protected:
    HudSceneTest() : rpg(smallGame()), window(rpg.get()) {}

    // Puts the new textbox last and makes it the current one, so a test may call this repeatedly.
    // The reference stays valid when the list grows, since the list holds pointers to the
    // textboxes.
    Textbox& addTextbox(const char* firstLine) {
        auto textbox = std::make_unique<Textbox>();
        std::strncpy(textbox->lines[0].data(), firstLine, TextboxFields::lineField);
        rpg->textboxes.push_back(std::move(textbox));
        window.state.mode = State::TEXTBOX;
        window.state.currentTextbox = static_cast<int>(rpg->textboxes.size()) - 1;
        return *rpg->textboxes.back();
    }
    const std::vector<RecordedDraw>& frame() {
        const auto& draws = window.frame();
        EXPECT_EQ(window.out().hudDepth, 0) << "every HUD on is paired with an off";
        EXPECT_LE(window.out().deepestHud, 2);
        return draws;
    }

    std::unique_ptr<RPG> rpg;
    TestWindow window;
};

TEST_F(HudSceneTest, TheTitleShowsItsBackdropOverThePicture) {
    rpg->general.titleBackdrop = 3;
    auto backdrops = ofType(frame(), Drawable::BACKDROP);
    ASSERT_EQ(backdrops.size(), 1u);
    const RecordedDraw& b = backdrops[0];
    EXPECT_EQ(std::vector<int>({b.x, b.y, b.z, b.width, b.height, b.index, b.hud}),
              std::vector<int>({10, 10, -60, 320, 200, 3, 1}));
}

TEST_F(HudSceneTest, DrawStringDrawsOutlinedCharactersEightPixelsApart) {
    window.out().draws.clear();
    // 0xE9 is negative in a signed char and must still come out as 233, not as -23. The second
    // character stands at 20 + 8 = 28.
    window.drawString("H\xE9", 20, 30, 5);
    const auto& draws = window.out().draws;
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(std::vector<int>({draws[1].x, draws[1].y, draws[1].z, draws[1].width, draws[1].index,
                                draws[1].args.first, draws[1].args.second}),
              std::vector<int>({28, 30, 0, 8, 0xE9, 5, 1}));
    EXPECT_EQ(draws[0].index, 'H');
}

TEST_F(HudSceneTest, ATextboxShowsItsBoxAndLinesOverTheMap) {
    Textbox& textbox = addTextbox("Hi");
    std::strcpy(textbox.lines[7].data(), "end");
    textbox.textColor = 7;
    textbox.boxStyle = 2;
    const auto& draws = frame();
    EXPECT_FALSE(ofType(draws, Drawable::MAPTILE).empty()) << "the map stays under the box";
    auto boxes = ofType(draws, Drawable::BOX);
    ASSERT_EQ(boxes.size(), 1u);
    const RecordedDraw& box = boxes[0];
    EXPECT_EQ(std::vector<int>({box.x, box.y, box.z, box.width, box.height, box.index,
                                box.args.first, box.args.second}),
              std::vector<int>({14, 14, 0, 312, 88, 1, 50, 60}));
    auto text = ofType(draws, Drawable::CHARACTER);
    ASSERT_EQ(text.size(), 5u);
    EXPECT_EQ(std::vector<int>({text[0].x, text[0].y, text[0].args.first, text[0].hud}),
              std::vector<int>({18, 18, 7, 2}));
    EXPECT_EQ(std::vector<int>({text[1].x, text[2].x, text[2].y}), std::vector<int>({26, 18, 88}));
}

TEST_F(HudSceneTest, ABackdropReplacesTheMapAndAHiddenBoxStillShowsItsLines) {
    Textbox& textbox = addTextbox("Hi");
    textbox.backdrop = 3;
    textbox.hideBox = true;
    textbox.opaque = true;
    const auto& draws = frame();
    EXPECT_TRUE(ofType(draws, Drawable::MAPTILE).empty());
    auto backdrops = ofType(draws, Drawable::BACKDROP);
    ASSERT_EQ(backdrops.size(), 1u);
    // A textbox counts its backdrops from 1, so 3 draws index 2, whereas the title and the battle
    // pass their number on unchanged.
    EXPECT_EQ(backdrops[0].index, 2);
    EXPECT_TRUE(ofType(draws, Drawable::BOX).empty());
    EXPECT_EQ(ofType(draws, Drawable::CHARACTER).size(), 2u);
}

TEST_F(HudSceneTest, TheChoiceBoxGoesBelowOrAboveAndHighlightsTheChoice) {
    struct Case {
        short verticalPosition;
        int boxY;
    } cases[] = {{0, 142}, {30, 50}};
    for (const Case& c : cases) {
        Textbox& textbox = addTextbox("");
        textbox.choiceboxEnabled = true;
        textbox.verticalPosition = c.verticalPosition;
        std::strcpy(textbox.choice1.data(), "Yes");
        std::strcpy(textbox.choice2.data(), "No");
        // Menu items count from 1 here, so 2 is the second choice.
        window.state.setMenuItem(2);
        const auto& draws = frame();
        auto boxes = ofType(draws, Drawable::BOX);
        ASSERT_EQ(boxes.size(), 2u);
        const RecordedDraw& choices = boxes[1];
        EXPECT_EQ(std::vector<int>({choices.x, choices.y, choices.width, choices.height}),
                  std::vector<int>({148, c.boxY, 40, 24}));
        auto text = ofType(draws, Drawable::CHARACTER);
        // The textbox itself is empty, so the 3 letters of Yes and the 2 of No are all the text,
        // and text[3] starts the second choice.
        ASSERT_EQ(text.size(), 5u);
        EXPECT_EQ(std::vector<int>({text[0].x, text[0].y, text[0].args.first}),
                  std::vector<int>({156, c.boxY + 4, 15}));
        EXPECT_EQ(std::vector<int>({text[3].x, text[3].y, text[3].args.first}),
                  std::vector<int>({156, c.boxY + 14, window.state.getSelectedColor()}));
    }
}

TEST_F(HudSceneTest, ATextboxNumberThatNamesNothingShowsOnlyTheMap) {
    window.state.mode = State::TEXTBOX;
    window.state.currentTextbox = 9;
    const auto& draws = frame();
    EXPECT_FALSE(draws.empty());
    EXPECT_EQ(ofType(draws, Drawable::MAPTILE).size(), draws.size() - 1) << "and the party";
}

TEST_F(HudSceneTest, ABattleShowsItsBackdropAndEnemiesUntilTheFirstGap) {
    rpg->mediumEnemyGraphics.push_back(std::make_unique<PaletteGraphics>(50, 50));
    Enemy medium;
    // Size 1 selects the medium graphics and comes back as the last value of the draw, after the
    // palette.
    medium.size = 1;
    medium.palette = 4;
    Enemy missing;
    // No picture has this number, so the enemy draws nothing. The one after it is still drawn,
    // which leaves the backdrop and two enemies.
    missing.picture = 5;
    window.state.enemies.push_back(std::make_unique<EnemyInstance>(medium, Point2D(0, 0)));
    window.state.enemies.push_back(std::make_unique<EnemyInstance>(missing, Point2D(9, 9)));
    window.state.enemies.push_back(std::make_unique<EnemyInstance>(medium, Point2D(120, 40)));
    window.state.backdrop = 6;
    window.state.mode = State::BATTLE;
    const auto& draws = frame();
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_EQ(draws[0].type, Drawable::BACKDROP);
    EXPECT_EQ(draws[0].index, 6);
    EXPECT_EQ(draws[0].hud, 2);
    const RecordedDraw& enemy = draws[2];
    EXPECT_EQ(std::vector<int>({enemy.x, enemy.y, enemy.z, enemy.width, enemy.height, enemy.index,
                                enemy.args.first, enemy.args.second}),
              std::vector<int>({120, 40, -50, 50, 50, 0, 4, 1}));
    window.out().draws.clear();
    window.drawEnemy(nullptr, 0, 0);
    EXPECT_TRUE(window.out().draws.empty());
}

} // namespace
