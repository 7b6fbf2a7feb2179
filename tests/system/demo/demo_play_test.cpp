// The demo game played from its title screen with real key events under a private X server,
// checked on screenshots of the window (saved next to the test for a person to look at).

#include "demo_screens.hpp"
#include "player_session.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

namespace {

constexpr int width = PlayerSession::windowWidth;
constexpr int height = PlayerSession::windowHeight;
constexpr int wholeWindow = width * height;

// The demo's own colours (its palette.txt).
const Rgb grass = paletteColour(18, 42, 14);
const Rgb yellow = paletteColour(63, 56, 18); // the title's lettering and the selected choice
const Rgb white = paletteColour(63, 63, 63);  // text
const Rgb wood = paletteColour(38, 23, 11);   // the elder's floor
const Rgb slime = paletteColour(22, 54, 32);
const Rgb skyPale = paletteColour(40, 52, 62); // the battle backdrop's sky
const Rgb black = {0, 0, 0};                   // beyond the edge of a map that stops there

bool showsTitle(const Screenshot& s) {
    return s.count(yellow, 0, 0, width, 130) > 3000;
}

// Mostly grass, and no sky (the battle's meadow has grass too).
bool showsVillage(const Screenshot& s) {
    return s.count(grass, 0, 0, width, height) > wholeWindow / 3 &&
           s.count(skyPale, 0, 0, width, height) < 1000;
}

// The house is a small room: below it the view shows nothing.
bool showsHouse(const Screenshot& s) {
    return s.count(black, 0, 240, width, height) > width * 160 * 9 / 10 &&
           s.count(wood, 0, 0, width, 240) > 20000;
}

// The trainer's two lines of text at the top of the window.
int textInTrainersBox(const Screenshot& s) {
    return s.count(white, 16, 12, 624, 56);
}

// The trainer's two choices, one under the other below his box; the selected one blinks
// between yellow and white.
int yellowInChoice(const Screenshot& s, int choice) {
    const int top = choice == 1 ? 206 : 226;
    return s.count(yellow, 212, top, 420, top + 20);
}

// The practice battle: three slimes standing on the meadow.
struct Rect {
    int left, top, right, bottom;
};
const Rect slimes[] = {{100, 220, 168, 288}, {280, 244, 348, 312}, {460, 216, 528, 284}};

bool showsBattle(const Screenshot& s) {
    if (s.count(skyPale, 0, 0, width, 150) < 20000) {
        return false;
    }
    for (const Rect& r : slimes) {
        if (s.count(slime, r.left, r.top, r.right, r.bottom) < 500) {
            return false;
        }
    }
    return true;
}

class DemoPlay : public ::testing::Test {
  protected:
    // From the title screen to the village, where the party starts between the trainer (to
    // its left) and the path up to the elder's door. Screenshots are named after `walkName`.
    void startInTheVillage(const std::string& walkName) {
        prefix = walkName + "-";
        ASSERT_NO_FATAL_FAILURE(session.start(RPGPLAY_DEMO));
        Screenshot title = waitFor("title", showsTitle);
        ASSERT_TRUE(showsTitle(title)) << "the title backdrop with its lettering";
        EXPECT_FALSE(showsVillage(title));
        ASSERT_NO_FATAL_FAILURE(session.press("Return", 0));
        village = waitFor("village", showsVillage);
        ASSERT_TRUE(showsVillage(village)) << "the village after Return";
        EXPECT_FALSE(showsTitle(village));
    }

    // Waits for the window to show something; the screenshot is saved as PREFIX-NN-NAME.png.
    Screenshot waitFor(const std::string& name,
                       const std::function<bool(const Screenshot&)>& shows) {
        std::string number = std::to_string(++shots);
        number.insert(0, 2 - std::min<std::size_t>(number.size(), 2), '0');
        return waitForScreen(session, prefix + number + "-" + name, shows);
    }

    // Steps with the arrow key `key`, `times` times. An arrow key does nothing while the party
    // is still between tiles, so each step is waited for until the view has scrolled a whole
    // tile the other way (which also shows that it was not blocked).
    void walk(const std::string& key, int times) {
        const int dx = key == "Left" ? 40 : key == "Right" ? -40 : 0;
        const int dy = key == "Up" ? 40 : key == "Down" ? -40 : 0;
        for (int i = 0; i < times; ++i) {
            const Screenshot before = session.capture();
            ASSERT_NO_FATAL_FAILURE(session.press(key, 0));
            auto stepped = [&](const Screenshot& now) {
                return shiftedMatch(before, now, dx, dy) > 0.9;
            };
            ASSERT_TRUE(stepped(waitFor("step-" + key, stepped)))
                << "the step " << key << " was not made (screenshot " << shots << ")";
        }
    }

    PlayerSession session{RPGPLAY_BINARY, SCREENSHOT_DIR};
    Screenshot village;
    std::string prefix;
    int shots = 0;
};

TEST_F(DemoPlay, LeavesTheVillageThroughTheEldersDoorAndComesBack) {
    ASSERT_NO_FATAL_FAILURE(startInTheVillage("door"));
    ASSERT_NO_FATAL_FAILURE(walk("Up", 1));
    ASSERT_NO_FATAL_FAILURE(walk("Left", 4));
    ASSERT_NO_FATAL_FAILURE(walk("Up", 4));
    // The fifth step up is onto the door.
    ASSERT_NO_FATAL_FAILURE(session.press("Up", 0));
    Screenshot house = waitFor("elders-house", showsHouse);
    ASSERT_TRUE(showsHouse(house)) << "the elder's house behind the door";
    EXPECT_FALSE(showsVillage(house));

    // The doorway leads back: off it, and onto it again.
    ASSERT_NO_FATAL_FAILURE(walk("Up", 1));
    ASSERT_NO_FATAL_FAILURE(session.press("Down", 0));
    Screenshot back = waitFor("village-again", showsVillage);
    EXPECT_TRUE(showsVillage(back)) << "the village outside the elder's door";
    EXPECT_FALSE(showsHouse(back));
    EXPECT_TRUE(session.running());
}

TEST_F(DemoPlay, TheTrainerOffersAPracticeBattleThatCanBeDeclined) {
    ASSERT_NO_FATAL_FAILURE(startInTheVillage("trainer"));
    const int textBefore = textInTrainersBox(village);
    auto boxShown = [&](const Screenshot& s) { return textInTrainersBox(s) > textBefore + 1500; };
    auto backOnTheMap = [&](const Screenshot& s) {
        return showsVillage(s) && textInTrainersBox(s) < textBefore + 200;
    };

    // Left turns the party to the trainer (he blocks the step); the action key talks to him.
    // Keys reach the player in order, so nothing needs to be waited for in between.
    ASSERT_NO_FATAL_FAILURE(session.press("Left", 0));
    ASSERT_NO_FATAL_FAILURE(session.press("Return", 0));
    Screenshot offer = waitFor(
        "offer", [&](const Screenshot& s) { return boxShown(s) && yellowInChoice(s, 1) > 100; });
    EXPECT_TRUE(boxShown(offer)) << "his two lines of text";
    EXPECT_GT(yellowInChoice(offer, 1), 100) << "\"Bring it on!\" is selected first";
    EXPECT_EQ(yellowInChoice(offer, 2), 0);

    // Down selects "Maybe later": no battle follows, the map comes back.
    ASSERT_NO_FATAL_FAILURE(session.press("Down", 0));
    Screenshot later =
        waitFor("maybe-later", [](const Screenshot& s) { return yellowInChoice(s, 2) > 100; });
    EXPECT_GT(yellowInChoice(later, 2), 100) << "\"Maybe later\" is selected";
    EXPECT_EQ(yellowInChoice(later, 1), 0);
    ASSERT_NO_FATAL_FAILURE(session.press("Return", 0));
    Screenshot declined = waitFor("declined", backOnTheMap);
    EXPECT_TRUE(backOnTheMap(declined)) << "the box has gone and the map is back";
    EXPECT_FALSE(showsBattle(declined));

    // Asked again, the first choice (selected anew) starts the battle.
    ASSERT_NO_FATAL_FAILURE(session.press("Return", 0));
    ASSERT_TRUE(boxShown(waitFor("asked-again", boxShown))) << "the trainer's box once more";
    ASSERT_NO_FATAL_FAILURE(session.press("Return", 0));
    Screenshot battle = waitFor("battle", showsBattle);
    ASSERT_TRUE(showsBattle(battle)) << "three slimes over the meadow backdrop";
    EXPECT_FALSE(showsVillage(battle));

    // The action key ends the battle.
    ASSERT_NO_FATAL_FAILURE(session.press("Return", 0));
    Screenshot after = waitFor("after-battle", backOnTheMap);
    EXPECT_TRUE(backOnTheMap(after)) << "back on the map";
    EXPECT_FALSE(showsBattle(after));
    EXPECT_TRUE(session.running());
}

} // namespace
