// The game's decade, difficulty and main-menu pages on a menu screen the test builds, with a
// ten-frame slide, a saved profile and the tutorial levels in the level list.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/PCApplicationImpl.h"
#include "engine/core/PcDirectory.h"
#include "game/QZ2011GameContext.h"
#include "game/rules/Family.h"
#include "gameservices/entities/Character.h"
#include "gameservices/entities/Set.h"
#include "gameservices/game/GameFlowManager.h"
#include "gameservices/widget/WidgetClasses.h"
#include "gameshow/CompositionManager.h"
#include "tests/support/GraphicsStartup.h"
#include "tests/support/MatchStage.h"
#include "tests/support/PopupPress.h"
#include "tests/support/ProfileTestSetup.h"
#include "tests/support/ResourceEnvironment.h"
#include "tools/authoring/PackageWriter.h"
#include "tools/authoring/TrackWriter.h"

namespace {

namespace W = GameServices::Widget;
namespace KG = GameServices::KorvoGame;
using GameShow::CompositionBase;

// Test fixture: the decade, difficulty and main-menu pages, each built on its own screen and
// registered with the composition manager under the names the pages switch by. It uses a shared
// wardrobe button and tag panel, plus a log the tests count lines in. Setup order matters: popups,
// levels, families and the save must exist before the pages are built.
class MenuPagesQZ : public profiletest::ProfileTest {
protected:
    // Resources, the slide package and popup layouts come first, then level transitions, families
    // and the save, and the pages last, so each page finds all of them when initialized.
    void SetUp() override {
        ProfileTest::SetUp();
        GraphicsStartup::RegisterProviders(resources.Resources());
        using authoring::Track;
        // A ten-frame slide animation stored under the key the pages look up. Its position track
        // is keyed at frames 0 and 9, both at {0, 0}.
        authoring::PackageWriter slide;
        slide.Add(CompositionBase::kSlideAnimation, TypeKey::PrscAnimation,
                  authoring::PrscAnimationBytes(10, 100, Track::Vec2().Key(0, {0, 0}).Key(9, {0, 0}), Track::Float(),
                                                Track::Vec2(), Track::Color(), Track::UV()));
        // ASSERT in a void SetUp returns early, so a failed write skips the rest of setup.
        ASSERT_TRUE(slide.WriteFolder(dir.Path() + "/Slide.dir"));
        package.Mount((dir.Path() + "/Slide.dir").c_str(), false);
        // The popup XML and the three popup layouts are copied from the directory above
        // TALLYVOX_SAMPLE_LEVELS into the test directory before either manager loads popups.
        const std::string ui = std::string(TALLYVOX_SAMPLE_LEVELS) + "/..";
        dir.Write("-xml/global/gameshowpopups.xml", FileContents(ui + "/global/gameshowpopups.xml"));
        for (const char* layout : {"gameshowpopupprompt.xaml", "gameshowpopupwait.xaml", "gameshowpopupmenu.xaml"})
            dir.Write(std::string("-xml/screen/") + layout, FileContents(ui + "/screens/" + layout));
        // Both the screen manager and the composition manager load popups; tests press the
        // "WaitingForDevice" popup through `screens`.
        screens.LoadPopups();
        compositions.LoadPopups();
        // Four transitions share LevelNameId "QZ11_Tutorial" and differ by file, one per decade.
        // The tests expect decade 2 to request "QZ11_Tutorial_90" and decade 3 "QZ11_Tutorial_00".
        std::string levels;
        for (const char* decade : {"70", "80", "90", "00"})
            levels += std::string("<item><LevelNameId>QZ11_Tutorial</LevelNameId><LevelFileName>QZ11_Tutorial_") +
                      decade + "</LevelFileName></item>";
        flow.LoadLevelTransitions(dir.Write("l.xml", "<root><LevelTransitions><Levels>" + levels +
                                                         "</Levels>"
                                                         "</LevelTransitions></root>")
                                      .c_str());
        // Families must exist before Second() dereferences the second member of player one's
        // family.
        context.CreateFamilies();
        // Bob (slot 1) is the current profile unless a test reloads.
        UseSave(1);
        // The comma operator sets both pointers in one statement.
        compositions.m_WardrobeButton = &wardrobe, compositions.m_TagPanel = &tags;
        compositions.m_WardrobeButtonPosition = {5, 6};
        compositions.m_TagPanelPosition = {7, 8};
        // The names registered here are the names NextPage() reports after a click.
        compositions.RegisterComposition("compositionDecadeSelector", &decade);
        compositions.RegisterComposition("compositionDifficultySelector", &difficulty);
        compositions.RegisterComposition("compositionMainMenu", &mainMenu);
        mainMenu.SetApplication(&application);
        mainMenu.SetScreens(&screens);
        // Full widget sets; BuildPages() later rebuilds the two selectors, each lacking one
        // widget.
        Build(decade, {"Button70s", "Button80s", "Button90s", "Button00s", "BackButton"});
        Build(difficulty,
              {"EasyButton", "NormalButton", "HardButton", "BackButton", "ImgEasy", "ImgNormal", "ImgHard"});
        Build(mainMenu, {"singlePlayerButton", "profileButton", "optionsButton", "awardsButton", "exitButton"});
    }
    // Pages are uninitialized while the mounted package and the profile setup still exist.
    void TearDown() override {
        for (CompositionBase* page : Pages())
            page->Uninitialize();
        package.Unmount();
        ProfileTest::TearDown();
    }

    std::vector<CompositionBase*> Pages() { return {&decade, &difficulty, &mainMenu}; }
    // "Ann" in slot 0, "Bob" in slot 1; `current` -1 for no current profile.
    void UseSave(int current) {
        // `current` is the current-profile index stored in the document; 1 makes Bob current.
        Store(profiletest::DocumentText(current, profiletest::SlotsText({"Ann", "Bob"}, 4)));
        Load();
    }
    // The page's panel at (10, 20) with the named widgets ("Img..." are images), on its own
    // menu screen; then initialized.
    // The decade and difficulty pages, each lacking a widget (reported).
    void BuildPages() {
        // Cleared first so the counts in a test see only the reports of these two builds.
        log.Clear();
        Build(decade, {"Button70s", "Button90s", "Button00s", "BackButton"});
        Build(difficulty, {"EasyButton", "NormalButton", "HardButton", "BackButton", "ImgEasy", "ImgNormal"});
    }
    // Each call adds a fresh "MenuScreen" panel kept alive by screens_, with a root panel named
    // after the page. Widget names are recorded as "<page>/<widget>", so a rebuild replaces the
    // earlier entries of the same names.
    void Build(CompositionBase& page, const std::vector<std::string>& widgets) {
        screens_.push_back(std::make_unique<W::Panel>("MenuScreen"));
        auto* root = new W::Panel(page.GetName());
        root->SetPositionXY(10, 20);
        for (const std::string& name : widgets) {
            // rfind(..., 0) == 0 tests for the "Img" prefix: those become images, everything else
            // a button.
            W::Widget* widget = name.rfind("Img", 0) == 0 ? static_cast<W::Widget*>(new W::Image(name.c_str()))
                                                          : new W::Button(name.c_str());
            root->AddChild(widget);
            made[page.GetName().c_str() + ("/" + name)] = widget;
        }
        screens_.back()->AddChild(root);
        // Initialize binds the page to the new screen; a bound page starts sliding in, which
        // Show() later releases.
        page.Initialize(screens_.back().get(), page.GetName());
    }
    // The only page shown, idle, no switch running; the log cleared.
    void Show(CompositionBase& page) {
        // Resets any pending switch, deactivates every page, then drops the slide so the page is
        // idle before activation; the log is cleared last so activation reports are not counted.
        compositions.Reset();
        for (CompositionBase* other : Pages())
            other->OnActivate(false);
        page.ReleaseAnimation();
        page.OnActivate(true);
        log.Clear();
    }
    void Click(CompositionBase& page, const std::string& control) {
        // The wardrobe button is the fixture's shared one; every other name must have been built,
        // since at() throws on an unknown key.
        W::Widget* widget = control == "WardrobeButton" ? &wardrobe : made.at(page.GetName().c_str() + ("/" + control));
        widget->GetBehavior()->onPress(false);
    }
    // Each button-press sound is logged once under this file name.
    size_t Sounds() const { return log.Count("SFX_ButtonPress_Option2.snd"); }
    std::string Requested() const {
        // Empty when no next level has been set.
        return flow.GetNextLevel() ? flow.GetNextLevel()->GetLevel()->GetFileName().c_str() : "";
    }
    std::string NextPage() const {
        // Empty unless a composition is leaving.
        return compositions.GetLeavingComposition() ? compositions.GetNextCompositionName().c_str() : "";
    }
    // Packs the device range as minimum*10 + maximum, e.g. SetDeviceRange(2, 4) gives 24 and a
    // range of 1 to 1 gives 11. This only reads correctly for single-digit bounds.
    u32 Range() const { return devices.GetMinimum() * 10 + devices.GetMaximum(); }
    GameServices::Entities::BaseTeamMember& Second() { return *context.m_PlayerOneFamily->m_Members[1]; }

    // Member order matters: `flow` is bound to `context`, and `compositions` takes `&screens`, so
    // each must be declared after what it uses.
    ResourceEnvironment resources{false};
    PcDirectory package;
    QZ2011GameContext context;
    KG::GameFlowManager& flow = *context.GetGameFlowManager();
    KG::DeviceManager devices;
    W::ScreenManager screens;
    GameShow::CompositionManager compositions{&screens};
    PCApplicationImpl application;
    W::Button wardrobe{"WardrobeButton"};
    W::Panel tags{"TagPanel"};
    // Owns every built screen for the fixture's lifetime; the pages keep pointers into them.
    std::vector<std::unique_ptr<W::Panel>> screens_;
    std::map<std::string, W::Widget*> made;
    QZ2011::QZ11DecadeSelector decade;
    QZ2011::QZ11DifficultySelector difficulty;
    GameShow::QZ11MainMenuComposition mainMenu;
};

}  // namespace

TEST_F(MenuPagesQZ, TheMainMenuStartsGamesThenLetsGoOfEverything) {
    // The main menu starts one one-player game, waits for no device, then lets go of everything.
    context.m_TwoPlayers = 1;
    // Range() should read 24 until the menu changes it.
    devices.SetDeviceRange(2, 4);
    Show(mainMenu);
    // Device events while not waiting change nothing.
    GameServices::Bridge::DeviceInfos infos{};
    // The menu is not waiting for a device, so neither event may change the range or open a popup.
    KG::TeamActionManager::GetFreeDeviceConnectedEvent().Fire(infos);
    KG::TeamActionManager::GetMemberDeviceLostEvent().Fire(&Second());
    EXPECT_TRUE(Range() == 24u && NextPage().empty() && screens.GetOpenPopups().empty());
    // The first click starts the slide to the decade page; the second arrives during it.
    for (int click = 0; click < 2; ++click)
        Click(mainMenu, "singlePlayerButton");
    // The second click meets the slide; the framework's play handler is not reached.
    EXPECT_EQ(Second().m_Computer + Second().m_Active + Second().m_ComputerPlay + Second().m_ComputerPlay2, 4);
    EXPECT_TRUE(context.m_TwoPlayers == 0u && NextPage() == "compositionDecadeSelector" && Sounds() == 1u &&
                Requested().empty());
    // Back on the waiting popup plays the sound again and narrows the range to 1..1 (Range() 11).
    PressPopupButton(screens, "WaitingForDevice", "Back");
    EXPECT_EQ(std::pair(Range(), Sounds()), std::pair(11u, size_t(2)));
    // The two-player start, every device there: the menu's avatar hidden and left out of drawing.
    GameServices::Entities::Set stage;
    GameServices::Entities::Character avatar(GameShow::PlayerProfileManager::kAvatarName);
    stage.m_Characters = {&avatar};
    manager->SetServices({saves.get(), teams, teamActions, &stage});
    mainMenu.StartTwoPlayerGame();
    EXPECT_EQ(std::tuple(avatar.Visible, avatar.Synchronize, context.m_TwoPlayers, manager->GetPlayerCount(),
                         Second().m_Computer + Second().m_ComputerPlay + Second().m_ComputerPlay2),
              std::tuple(false, false, 1u, 1u, 0));

    // Listeners are counted after the screen is entered. The shared wardrobe button carries one
    // per page (3), and each page's own buttons one.
    mainMenu.OnScreenEnter();
    std::vector<W::Widget*> controls = {&wardrobe};
    // Images are skipped; they get no click listener.
    for (const auto& [name, widget] : made)
        if (name.find("/Img") == std::string::npos)
            controls.push_back(widget);
    auto listeners = [](W::Widget* widget) { return widget->GetBehavior()->Event(W::kEventClick).Count(); };
    // Taken before uninitializing; the pages together drop exactly two device listeners.
    const size_t deviceListeners = match_stage::DeviceListeners();
    for (W::Widget* control : controls)
        EXPECT_EQ(listeners(control), control == &wardrobe ? 3u : 1u) << control->Name.c_str();
    // Uninitialize drops the root panel and every click listener.
    for (CompositionBase* page : Pages()) {
        page->Uninitialize();
        EXPECT_EQ(page->GetRootPanel(), nullptr);
    }
    for (W::Widget* control : controls)
        EXPECT_EQ(listeners(control), 0u) << control->Name.c_str();
    EXPECT_EQ(match_stage::DeviceListeners(), deviceListeners - 2);
    // Sounds stays at 2: the popup's Back no longer reaches the menu.
    PressPopupButton(screens, "WaitingForDevice", "Back");
    EXPECT_EQ(Sounds(), 2u) << "the popup's Back is let go";
}

// A layout lacking a widget loads with a report.
TEST_F(MenuPagesQZ, ALayoutLackingAWidgetLoads) {
    BuildPages();
    // Each missing widget is named once in the reports.
    EXPECT_EQ(log.Count("Button80s") + log.Count("ImgHard"), 2u);
    EXPECT_TRUE(decade.IsTransitionRunning() && difficulty.IsTransitionRunning()) << "a bound page slides in";
}

TEST_F(MenuPagesQZ, AMatchStartsOnlyWithACurrentProfile) {
    BuildPages();
    // A match starts only with a current profile; without a decade the difficulty page reports it.
    context.m_Decade = 4;
    difficulty.OnActivate(false);
    log.Clear();
    difficulty.OnActivate(true);
    EXPECT_EQ(log.Count("Initialize difficulty without specify decade!!!"), 1u);
    // With difficulty 3 and decade 4, neither name is filled into the start message.
    context.m_Difficulty = 3;
    EXPECT_STREQ(difficulty.BuildStartMessage().c_str(), "RUNNING DECADE WITH DIFFICULTY LEVEL ");
    context.m_Decade = 3;
    // With no current profile (-1) Hard requests no level and reports it. With Bob current (1) the
    // match starts, requests the 00s tutorial and seats slot 1 as player one.
    for (int current : {-1, 1}) {
        UseSave(current);
        Show(difficulty);
        Click(difficulty, "HardButton");
        EXPECT_EQ(
            std::tuple(log.Count("RUNNING DECADE 00 WITH DIFFICULTY LEVEL HARD\n"), Requested(),
                       manager->GetPlayerSlot(0), log.Count("no current profile")),
            std::tuple(size_t(current != -1), current == -1 ? "" : "QZ11_Tutorial_00", current, size_t(current == -1)));
    }
    context.m_Decade = 1;
    Show(difficulty);
    // No family past the hard one.
    EXPECT_STREQ((static_cast<W::Image*>(made.at("compositionDifficultySelector/ImgNormal"))->m_ImageName +
                  QZ2011::QZ11DifficultySelector::FamilyImage(3, 1))
                     .c_str(),
                 "Family_Big_Normal80.png");
    // The 70s button stores decade index 0.
    Show(decade);
    Click(decade, "Button70s");
    EXPECT_EQ(context.m_Decade, 0u);
}

// Each control once on the idle page, once while the page slides (only the difficulty buttons,
// which take no idle test, act then).
TEST_F(MenuPagesQZ, EveryControlLeadsWhereTheTableSays) {
    BuildPages();
    // clang-format off
    const struct {
        bool decadePage;
        const char* control;
        u32 decadeBefore;
        const char* nextPage;
        u32 decadeAfter, difficultyAfter, devicesMax;
        const char *returnPage = "", *level = "";
    } rows[] = {
        {.decadePage = true, .control = "Button70s", .decadeBefore = 3, .nextPage = "compositionDifficultySelector",
         .decadeAfter = 0, .difficultyAfter = 9, .devicesMax = 4},
        {.decadePage = true, .control = "Button00s", .decadeBefore = 0, .nextPage = "compositionDifficultySelector",
         .decadeAfter = 3, .difficultyAfter = 9, .devicesMax = 4},
        {.decadePage = true, .control = "BackButton", .decadeBefore = 2, .nextPage = "compositionMainMenu",
         .decadeAfter = 2, .difficultyAfter = 9, .devicesMax = 1},
        {.decadePage = true, .control = "WardrobeButton", .decadeBefore = 2, .nextPage = "compositionWardrobe",
         .decadeAfter = 2, .difficultyAfter = 9, .devicesMax = 4, .returnPage = "compositionDecadeSelector"},
        {.decadePage = false, .control = "EasyButton", .decadeBefore = 2, .nextPage = "", .decadeAfter = 2,
         .difficultyAfter = 0, .devicesMax = 4, .level = "QZ11_Tutorial_90"},
        {.decadePage = false, .control = "HardButton", .decadeBefore = 3, .nextPage = "", .decadeAfter = 3,
         .difficultyAfter = 2, .devicesMax = 4, .level = "QZ11_Tutorial_00"},
        {.decadePage = false, .control = "BackButton", .decadeBefore = 2, .nextPage = "compositionDecadeSelector",
         .decadeAfter = 2, .difficultyAfter = 9, .devicesMax = 4},
        {.decadePage = false, .control = "WardrobeButton", .decadeBefore = 2, .nextPage = "compositionWardrobe",
         .decadeAfter = 2, .difficultyAfter = 9, .devicesMax = 4, .returnPage = "compositionDifficultySelector"}};
    // clang-format on
    for (const auto& row : rows) {
        // Each row runs twice: once idle, once with a page switch already running.
        for (bool sliding : {false, true}) {
            SCOPED_TRACE(std::string(row.decadePage ? "decade page " : "difficulty page ") + row.control +
                         (sliding ? " sliding" : ""));
            CompositionBase& page = row.decadePage ? static_cast<CompositionBase&>(decade) : difficulty;
            // Difficulty 9 marks that no button wrote one; range 1..4 reads 14 until a control
            // changes it.
            context.m_TwoPlayers = 0, context.m_Decade = row.decadeBefore, context.m_Difficulty = 9;
            devices.SetDeviceRange(1, 4);
            compositions.m_ReturnComposition = "";
            manager->ClearPlayers();
            // Requested() reads "QZ11_Tutorial_70" until a difficulty button picks the decade's
            // level.
            flow.SetNextLevel("QZ11_Tutorial", nullptr, true);
            Show(page);
            // The profile bar stands at its stored place, marked for drawing.
            EXPECT_EQ(
                std::tuple(wardrobe.m_X, wardrobe.m_Y, tags.m_X, tags.m_Y, wardrobe.Synchronize || tags.Synchronize),
                std::tuple(5.0f, 6.0f, 7.0f, 8.0f, false));
            // A pending switch to "elsewhere" stands in front of the click, so NextPage() stays
            // "elsewhere".
            if (sliding)
                compositions.SetNextComposition(&page, "elsewhere");
            Click(page, row.control);
            // Only rows naming a level start a match, and only those act while sliding.
            const bool starts = *row.level != '\0';
            const bool acts = !sliding || starts;
            // The difficulty buttons play no sound; every other control plays it once.
            EXPECT_EQ(std::tuple(NextPage(), context.m_Decade, context.m_Difficulty, Range(),
                                 std::string(compositions.m_ReturnComposition.c_str()), Sounds(), Requested()),
                      std::tuple(sliding ? "elsewhere" : row.nextPage, acts ? row.decadeAfter : row.decadeBefore,
                                 acts ? row.difficultyAfter : 9u, acts ? 10 + row.devicesMax : 14u,
                                 acts ? row.returnPage : "", acts && !starts ? 1u : 0u,
                                 acts && starts ? row.level : "QZ11_Tutorial_70"));
            // Player one holds slot 1 (Bob) only after a match starts; otherwise no slot.
            EXPECT_EQ(manager->GetPlayerSlot(0), acts && starts ? 1 : -1) << "player one plays the current profile";
        }
    }
}
