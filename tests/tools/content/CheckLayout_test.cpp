#include <gtest/gtest.h>

#include <algorithm>

#include "tests/tools/content/DamagedContent.h"

// One copy of the sources with one planted fault per layout check; each is told at its
// source line in its own words, and nothing else is.
TEST(CheckLayout, EachPlantedLayoutFaultIsTold) {
    const std::string menu = "content/layouts/menuscreen.txt";
    const std::string startup = "content/layouts/screenstartup.txt";
    const std::string game = "content/layouts/screengame.txt";
    const struct {
        std::string file, from, to, error;
    } faults[] = {
        // A string table text too long for its button.
        {"strings/english.txt", "MENU_QUIT = Quit", "MENU_QUIT = Quit the game and go back to the desktop",
         "menuscreen.txt:72 (MenuXmls/menuscreen.xaml): error: \"exitButton\" shows \"Quit the game and go back to "
         "the desktop\" in \"tvx_sans_24.fon\" at 24 px: only 11 of its 32 characters fit the 220 x 50 box"},
        // Two buttons of one page on top of each other.
        {menu, "button awardsButton 80 350", "button awardsButton 80 300",
         "menuscreen.txt:71 (MenuXmls/menuscreen.xaml): error: \"awardsButton\" (80, 300, 220 x 50) overlaps "
         "\"optionsButton\" (80, 280, 220 x 50) on page \"compositionMainMenu\"; move one, or declare "
         "\"over=optionsButton\" if it is drawn over it on purpose"},
        // A character the font has no glyph for.
        {menu, "Text={70s|80s|90s|00s}", "Text={70s|80s|90s|00s\x95}",
         "menuscreen.txt:94 (MenuXmls/menuscreen.xaml): error: \"Button00s\" shows \"00s\x95\"; its font "
         "\"tvx_sans_24.fon\" has no glyph for 0x95"},
        // A window's sizes in pixels rather than fractions.
        {game, "ImageCenterSize=0.9022,0.84", "ImageCenterSize=16,16",
         "screengame.txt:107 (MenuXmls/screengame.xaml): error: \"PoPBackground\" has ImageCenterSize \"16,16\"; both "
         "values must be fractions of the window's size, from 0 to 1"},
        // A button over the play-or-pass frame's right border as the 70s draw it (inset by 15).
        {game, "button PassButton 179 104 120 56", "button PassButton 189 104 120 56",
         "screengame.txt:110 (MenuXmls/screengame.xaml): error: \"PassButton\" (395, 211, 120 x 56) sticks out of the "
         "frame \"PoPBackground\": inside its borders (inset by 15) is (246, 141, 265 x 138)"},
        // A button beside the board where the left family's turn draws it (clear of its layout place).
        {game, "button Resume 0 0 1 1", "button Resume 722 200 1 1",
         "screengame.txt:157 (MenuXmls/screengame.xaml): error: \"Resume\" (722, 200, 1 x 1) overlaps \"boardBack\" "
         "(247, 136, 480 x 200) in the left family's turn; move one, or declare \"over=boardBack\" if it is drawn "
         "over it on purpose"},
        // A widget past the bottom of the design.
        {startup, "prompt SplashText 150 500 500 50", "prompt SplashText 150 570 500 50",
         "screenstartup.txt:14 (MenuXmls/screenstartup.xaml): error: \"SplashText\" (150, 570, 500 x 50) lies outside "
         "the 800 x 600 design"},
        // The question bank's questions as the match shows them: a long one in the smaller font the
        // match sets for it.
        {game, "label QuestionLabel 20 3 560 84", "label QuestionLabel 20 3 560 80",
         "screengame.txt:86 (MenuXmls/screengame.xaml): error: \"QuestionLabel\" shows the question \"Thinking back "
         "to a long summer weekend at a caravan park in the 1970s, name something a family would pack into the boot "
         "of the car before setting off early on the Saturday morning.\" in \"RonniaBoldWhite_17\" at 17 px: only "
         "138 of its 147 characters fit the 560 x 80 box"},
        // A declaration of a widget the layout does not hold.
        {startup, "startup_splash.png over=IntroVideo", "startup_splash.png over=IntroVideo,Splosh",
         "screenstartup.txt:13 (MenuXmls/screenstartup.xaml): error: \"Splash\" is declared drawn over \"Splosh\", "
         "which the layout does not hold"}};
    DamagedContent content;
    for (const auto& fault : faults)
        content.Replace(fault.file, fault.from, fault.to);
    std::vector<std::string> errors = content.Check({"xml"});
    EXPECT_TRUE(content.BuildErrors().empty());
    for (std::string& error : errors)
        error.erase(0, error.find("layouts/") + 8);
    for (const auto& fault : faults)
        EXPECT_EQ(std::count(errors.begin(), errors.end(), fault.error), 1) << fault.error;
    EXPECT_EQ(errors.size(), std::size(faults)) << ::testing::PrintToString(errors);
}

// A display text the board would cut (with "...") on each board, a computer's answer wider than
// its box and a character the fonts lack are told at their own lines of the question sources.
TEST(CheckLayout, BankTextsThatDoNotFitAreToldAtTheirLines) {
    DamagedContent content;
    content.Replace("questions/70s.txt", "= 32 Roller skates:", "= 32 Roller skates and roller boots/Skates:");
    content.Replace("questions/80s.txt", "- a yoga studio", "- Supercalifragilisticexpialidocious");
    content.Replace("questions/90s.txt", "= 30 Karaoke:", "= 30 Kara\x95ke:");
    const auto cut = [](const std::string& widget, const std::string& text, const std::string& sizes) {
        return "data/questions/70s.txt:8 (MenuXmls/screengame.xaml): error: \"" + widget +
               "\" would cut the display "
               "text \"" +
               text + "\" with \"...\": in \"impactwhite18\", its smallest font, it is " + sizes + " row";
    };
    // A character the font it shows in lacks.
    const auto glyph = [](const std::string& widget, const std::string& text, const std::string& font) {
        return "data/questions/90s.txt:287 (MenuXmls/screengame.xaml): error: \"" + widget + "\" shows " + text +
               "; its font \"" + font + "\" has no glyph for 0x95";
    };
    const std::string upper = "ROLLER SKATES AND ROLLER BOOTS/SKATES";
    EXPECT_EQ(content.Check({}),
              (std::vector<std::string>{
                  cut("AnswerLabel1", upper, "454 px wide for the 168 x 42"),
                  cut("CenterAnswerLabel1", upper, "454 px wide for the 330 x 24"),
                  cut("AnswerLabelFM1", "Roller skates and roller boots/Skates", "375 px wide for the 180 x 40"),
                  "data/questions/80s.txt:12 (MenuXmls/screengame.xaml): error: \"AIAnswer\" shows the computer's "
                  "answer \"Supercalifragilisticexpialidocious\" in \"tvx_sans_24.fon\" at 24 px: the word "
                  "\"Supercalifragilisticexpialidocious\" is wider than the 376 x 88 box",
                  glyph("AnswerLabel1", "the display text \"KARA\x95KE\"", "impactwhite28"),
                  glyph("CenterAnswerLabel1", "the display text \"KARA\x95KE\"", "impactwhite18"),
                  glyph("AnswerLabelFM1", "the display text \"Kara\x95ke\"", "impactwhite28"),
                  glyph("AIAnswer", "the computer's answer \"Kara\x95ke\"", "tvx_sans_24.fon")}));
}

// The answer timer's slide-in that starts it outside the window in a turn is told at the
// animation's line.
TEST(CheckLayout, TimerSlidingInFromOutsideTheDesignIsTold) {
    DamagedContent content;
    content.Replace("content/animations.txt", "prsc_timer_prsc.anm 10 slide -40 0",
                    "prsc_timer_prsc.anm 10 slide -120 0");
    EXPECT_EQ(
        content.Check({"art2d"}),
        std::vector<std::string>{
            "data/content/animations.txt:23 (Global2D/prsc_timer_prsc.anm): error: \"prsc_timer_prsc.anm\" slides "
            "\"TimerPanel\" to (-75, 27, 80 x 60) at frame 0 in the right family's turn, outside the 800 x 600 "
            "design"});
    EXPECT_TRUE(content.BuildErrors().empty());
}
