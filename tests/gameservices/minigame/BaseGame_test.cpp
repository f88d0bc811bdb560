/*
 * Drives the base mini-game through start-up, frame updates, pausing, level cycling and shutdown,
 * reading its step order through the OnStep hook of a recording subclass. Each test writes the
 * level transitions and runtime parameters into the fixture directory before the game initializes,
 * since initialization reads them. PausingGame brings a game to a running, ready first level with
 * two modules, a timer and a set holding a prop and a 3D scene, so the tests can see which systems
 * still advance while paused. Shutdown is checked to leave the singletons, device system and
 * parameters gone, so a later game starts afresh.
 */
#include "gameservices/minigame/BaseGame.h"

#include <gtest/gtest.h>

#include "engine/graphics/AGGraphicLayer.h"
#include "engine/graphics/AGScene3D.h"

#include <string>
#include <tuple>
#include <vector>

#include "engine/core/AGApplication.h"
#include "gameservices/bridge/FileSystem.h"
#include "gameservices/bridge/LocalizationTables.h"
#include "gameservices/bridge/systems/DeviceSystem.h"
#include "gameservices/entities/GameEntityFactory.h"
#include "gameservices/entities/Level.h"
#include "gameservices/entities/Prop.h"
#include "gameservices/entities/Set.h"
#include "gameservices/entities/SetElement.h"
#include "gameservices/entities/Team.h"
#include "gameservices/game/DeviceManager.h"
#include "gameservices/game/EntityDataExtensionFactory.h"
#include "gameservices/game/GameFlowManager.h"
#include "gameservices/game/TimerManager.h"
#include "gameservices/widget/Popup.h"
#include "gameservices/widget/ScreenManager.h"
#include "platform/core/Clock.h"
#include "tests/support/FakeVideoPlayer.h"
#include "tests/support/LevelTestSetup.h"

using namespace GameServices;
using Bridge::DeviceSystem;

namespace {

// Records each start-up and shutdown step, with what the step has made seen from outside.
class RecordingGame : public MiniGame::BaseGame {
public:
    using BaseGame::OnLoadLevel, BaseGame::OnNextLevel, BaseGame::OnPreviousLevel;
    // One entry per reported step, in order; tests clear it to record one phase alone.
    std::vector<std::string> steps;

protected:
    // Appends the step name and, for four steps, the state just set up, so the order test also
    // proves that state was ready then. With 2 players required and 4 allowed, "DeviceManager" is
    // recorded as "DeviceManager 2-4".
    void OnStep(const char* step) override {
        std::string text = step;
        if (text == "SetLocalizationLanguage")
            text += std::string(" ") + Bridge::GetLocalizationLanguage().c_str();
        if (text == "DeviceManager")
            text += " " + std::to_string(GetDeviceManager()->GetMinimum()) + "-" +
                    std::to_string(GetDeviceManager()->GetMaximum());
        if (text == "TeamActionManager")
            text += GetTeamActionManager()->IsEnabled() ? " on" : " off";
        // Without a chosen level the step stays bare "ChooseFirstLevel", which the start-level
        // cases check for.
        if (text == "ChooseFirstLevel" && GetGameFlowManager()->GetNextLevel())
            text += " " + std::to_string(GetGameFlowManager()->GetNextLevel()->GetId());
        steps.push_back(text);
    }
};

// Records the milliseconds of each update it gets; the pause test uses one pausable and one
// unpausable instance to see which the game still updates while paused.
struct CountingModule : KorvoGame::IModule {
    explicit CountingModule(bool pausable) : pausable(pausable) {}
    void Update(u32 ms) override { frames.push_back(ms); }
    void Reset() override {}
    bool IsPausable() const override { return pausable; }
    bool pausable;
    std::vector<u32> frames;
};

// Collects the names of levels as they close and the file names sent by the level-selection event.
struct LevelRecorder {
    void On(Entities::Level* level) { closed.push_back(level->GetName().c_str()); }
    void Selected(const TString<char>& name) { selected.push_back(name.c_str()); }
    std::vector<std::string> closed, selected;
    FDelegateParam<LevelRecorder, Entities::Level*> closing{this, &LevelRecorder::On};
    FDelegateParam<LevelRecorder, const TString<char>&> selection{this, &LevelRecorder::Selected};
};

// The steps as one text, ", " between them.
std::string Joined(const std::vector<std::string>& steps) {
    std::string text;
    for (const std::string& step : steps)
        text += (text.empty() ? "" : ", ") + step;
    return text;
}

// Levels file with three transitions in this order: Menu with id 3, Minus with id -1, Game with id
// 7. Level cycling wraps over this order, and the start screen or start level id picks among them.
class BaseGameTest : public LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        WriteLevelFile("levels.xml", TransitionsFile(Entry("Menu", "Menu_file", "unlock", 3) +
                                                     Entry("Minus", "Minus_file", "unlock", -1) +
                                                     Entry("Game", "Game_file", "unlock", 7)));
        // Base parameters with no Game items, so no start screen and the default timer count
        // apply.
        WriteParameters("");
    }
    // Rewrites the whole parameters file: each of the three device-trigger pools gets 4 under
    // GameServices, followed by the given Game items.
    void WriteParameters(const std::string& game) {
        std::string items;
        for (const char* pool : {"FactoryDeviceTriggerKey", "FactoryDeviceTriggerMove", "FactoryDeviceTriggerAccel"})
            items += ParameterItem("GameServices", pool, "4");
        dir.Write("-xml/global/runtimeparameters.xml", ParameterFile(items + game));
    }
    static std::string Game(const char* name, const char* value) { return ParameterItem("Game", name, value); }

    // Fixed reading; start-up seeds the random generator from it, which the start-up test
    // reproduces.
    platform::FakeClock clock{123456789012ull};
};

// A game on the first level, with a pausable and an unpausable module, a running timer and a set
// holding a prop and a 3D scene; the level running and ready.
class PausingGame : public BaseGameTest {
protected:
    void SetUp() override {
        BaseGameTest::SetUp();
        WriteParameters(Game("StartScreenId", "Menu"));
        dir.Write("-xml/global/popups.xml",
                  "<Root><Popups><Popup><Layout>pause.xaml</Layout><Name>Pause</Name>"
                  "<Priority>5</Priority></Popup></Popups></Root>");
        // Initialize reads the parameters and popup file written above, so they must be written
        // first.
        game.Initialize();
        game.AddModule(&pausable);
        game.AddModule(&always);
        timer = KorvoGame::TimerManager::Instance()->AddTimer();
        // Long enough that no test's frames end it; its elapsed time shows whether timers
        // advanced.
        timer->m_Duration = 100000;
        timer->m_Active = true;
        set.m_Props.push_back(&prop);
        // The scene hangs on the stage element's volatile data, which is how pausing reaches it
        // through the set.
        stage.VolatileDatas.Set(Entities::VolatileDataKeys::kENGINE_DATA_SCENE3D, &scene);
        set.m_SetElements.push_back(&stage);
        game.Update(16);  // the controller loads the first level
        // Taken only after the first frame, when the controller has made a level current.
        level = game.GetCurrentLevelObject();
        level->SetSet(&set);
        // Running and ready together is the only state in which level systems run, as
        // LevelSystemsRunWhenRunningAndReady shows.
        level->SetRunning(true);
        level->SetReady(true);
    }
    void TearDown() override {
        // The set belongs to the fixture, so the level is detached from it before shutdown.
        level->SetSet(nullptr);
        game.GetAIManager().m_AIs.push_back(nullptr);  // the players belong to their pools
        game.Shutdown();
        // Shutdown empties the AI list, including the null entry pushed above.
        EXPECT_TRUE(game.GetAIManager().m_AIs.empty());
        BaseGameTest::TearDown();
    }

    RecordingGame game;
    CountingModule pausable{true}, always{false};
    KorvoGame::Timer* timer = nullptr;
    Entities::Set set{"Menu"};
    Entities::Prop prop{"p"};
    AGScene3D scene;  // a 3D scene of the set, paused with the game
    Entities::SetElement stage;
    Entities::Level* level = nullptr;
};

}  // namespace

TEST_F(BaseGameTest, StartUpRunsItsStepsInOrderShutdownLeavesFreshSingletonsAndTheFirstLevelIsChosen) {
    RecordingGame().steps.clear();  // a game gone is no longer the current one
    EXPECT_EQ(KorvoGame::ICurrentGame::Get(), nullptr);
    // With 4 players and 2 required the device range is 2-4, 3 global timers size the timer pool
    // to 3, and start screen Game picks level id 7.
    WriteParameters(Game("NbPlayer", "4") + Game("NbPlayerRequired", "2") + Game("NbGlobalTimer", "3") +
                    Game("StartScreenId", "Game"));
    dir.Write("-xml/screen/sketch.flow",
              "<Data><Screens><Screen><DisplayName>Lobby</DisplayName><FileName>lobby.xaml"
              "</FileName></Screen></Screens><Connections/></Data>");
    AGApplication::s_uiLanguage = 3;  // not a supported language: english
    // Two runs in one process: the second must show the same steps, modules and sizes, which fails
    // if anything from the first shutdown survived.
    for (int run = 0; run < 2; ++run) {
        RecordingGame game;
        // Constructing the game makes it current, before Initialize.
        ASSERT_EQ(MiniGame::BaseGame::Current(), &game);
        game.Initialize();
        EXPECT_EQ(Joined(game.steps),
                  "LoadPackage gsSystem.dir, SetLocalizationLanguage english, LoadPackage gstrcsystem.dir, "
                  "LoadLocalizationTable, LoadRuntimeParameters, ReadPlayers, LoadBehaviors, DeviceManager 2-4, "
                  "AddModule DeviceSystem, AddModule GameFlowManager, RegisterFactory playercursor, "
                  "SetActionContext, TeamActionManager off, StartServices, VideoEndCallback, CharacterSingletons, "
                  "TimerManager, EntityDataExtensions, SavedGameManager, RegisterLevelDelegates, "
                  "ChooseFirstLevel 7, SeedRandom, AddModule AIManager, PreloadCharacterAssemblies");
        // Registration order, matching the three AddModule steps above.
        const std::vector<KorvoGame::IModule*> modules = {DeviceSystem::Instance(), game.GetGameFlowManager(),
                                                          &game.GetAIManager()};
        EXPECT_EQ(game.GetModules(), modules);
        // A surviving timer manager would have doubled its pool.
        EXPECT_EQ(KorvoGame::TimerManager::Instance()->GetMaxTimer(), 3u);
        EXPECT_EQ(KorvoGame::EntityDataExtensionFactory::Instance()->Count(), 2u);  // spawners and zones
        EXPECT_EQ(Entities::GameEntityFactory::Instance()->GetFactory("playercursor")->GetMaxSize(), 6u);
        EXPECT_TRUE(Entities::GameEntityFactory::Instance()->GetPropFactory() &&
                    Entities::GameEntityFactory::Instance()->GetCharacterFactory());
        // The seed is the clock's reading.
        const u32 drawn = Bridge::RandomRange(0, 1000000);
        // Reseeding with the clock's reading and the same three other words reproduces the draw
        // taken after start-up, so start-up seeded from the clock.
        Bridge::SeedRandom(u32(clock.Now()), 362436069u, 521288629u, 88675123u);
        EXPECT_EQ(Bridge::RandomRange(0, 1000000), drawn);

        // Cleared so only the update and shutdown steps are compared below.
        game.steps.clear();
        Widget::ScreenManager& screens = Widget::ScreenManager::Instance();
        screens.SetPendingScreen("Lobby");
        game.Update(16);  // the first level is loading: it is current
        EXPECT_EQ(screens.GetCurrentScreen(), screens.FindScreen("Lobby"));  // the frame switched screens
        LevelRecorder recorder;
        game.GetCurrentLevelObject()->SetRunning(true);
        game.GetCurrentLevelObject()->GetClosingEvent().AddDelegate(&recorder.closing);
        // Turned on so the check after shutdown shows the file system was reset.
        Bridge::FileSystem::UsePackages();
        game.Shutdown();
        EXPECT_FALSE(Bridge::FileSystem::UsesPackages());  // the file system went with the game
        EXPECT_EQ(Joined(game.steps),
                  "UnloadLocalizationTable, ClosePopups, CloseLevel, FileSystem::Destroy, "
                  "EntityDataExtensions::Delete, EntityDataExtensionFactory::Destroy, "
                  "DestroyEngineAnimationFactories, RenderingSystem::Shutdown, DestroyEntityAnimationFactories, "
                  "RuntimeParameters::Destroy, TimerManager::Destroy, AssetFactories::Destroy, ResetBehaviors, "
                  "DeviceSystem::Shutdown, CharacterManagers::Destroy, CollisionSystem::Shutdown, DeleteManagers, "
                  "PartPools");
        // The level loaded by the first frame is closed exactly once, by CloseLevel.
        EXPECT_EQ(recorder.closed, std::vector<std::string>{"Game"});
        EXPECT_TRUE(Bridge::IDeviceSystem::Get() == nullptr && KorvoGame::TeamActionManager::Get() == nullptr);
        EXPECT_EQ(KorvoGame::GetFactoryCapacity("FactoryDeviceTriggerKey"), 0u);  // the parameters went too
        // The next run reads its parameters afresh.
        Bridge::FileSystem::SetRootPath(TString<char>((dir.Path() + "/").c_str()));
    }
    // Restores the language for the cases below and later tests.
    AGApplication::s_uiLanguage = 0;
    // The first level comes from the start level id else from the start screen.
    // (parameters, step, reported invalid)
    const std::tuple<std::string, std::string, bool> cases[] = {
        {Game("StartLevelId", "3") + Game("StartScreenId", "Game"), "ChooseFirstLevel 3", false},
        {Game("StartLevelId", "-1"), "ChooseFirstLevel -1", true},
        {Game("StartLevelId", "x"), "ChooseFirstLevel", false}};
    // Index 20 is ChooseFirstLevel in the order above. Start level id 3 wins over start screen
    // Game; -1 is chosen but logged as invalid; "x" gives no level, so the step has no id and
    // level 0 is reported missing. Resetting the root path makes each run read the rewritten file.
    for (const auto& [parameters, step, invalid] : cases) {
        SCOPED_TRACE(parameters);
        WriteParameters(parameters);
        Bridge::FileSystem::SetRootPath(TString<char>((dir.Path() + "/").c_str()));
        LogCapture lines;
        RecordingGame game;
        game.Initialize();
        EXPECT_EQ(std::pair(game.steps.at(20), lines.Contains("Invalid Level Id")), std::pair(step, invalid));
        EXPECT_EQ(lines.Contains("Can not find the Level id:0"), step == "ChooseFirstLevel");
        EXPECT_EQ(KorvoGame::TimerManager::Instance()->GetMaxTimer(), 10u);  // without "NbGlobalTimer"
        game.Shutdown();
    }
}

TEST_F(PausingGame, LevelSystemsRunWhenRunningAndReady) {
    // Bit 0 sets running and bit 1 sets ready; only flags 3 has both, so only then does the frame
    // synchronize the prop.
    for (int flags = 0; flags < 4; ++flags) {
        level->SetRunning(flags & 1);
        level->SetReady(flags & 2);
        // Reset before each frame so only that frame's synchronization counts.
        prop.Synchronize = false;
        game.Update(16);
        EXPECT_EQ(prop.Synchronize, flags == 3) << flags;
    }
}

TEST_F(PausingGame, OnlyTheUnpausableModulesRun) {
    // Saved to show that the done controller requests no new phase while paused.
    const i32 phase = game.GetGameFlowManager()->GetController()->GetPhase();
    const u32 elapsed = timer->m_Elapsed;
    pausable.frames.clear();
    always.frames.clear();
    // Pausing renders the set even when it is not ready.
    prop.Synchronize = false;
    // Not ready, yet the pause's single world step still synchronizes the prop.
    level->SetReady(false);
    game.SetPause(true);
    game.SetPause(true);  // already paused: no second world step
    EXPECT_TRUE(game.IsPaused() && DeviceSystem::Instance()->IsPaused() && prop.Synchronize);
    // One render pause, the scene paused, and the pausable module's 16 ms from the pause's world
    // step.
    EXPECT_TRUE(g_renderPause == 1 && scene.IsPaused() && pausable.frames == std::vector<u32>{16});
    level->SetReady(true);
    // A done controller would move on at the next update unless paused.
    game.GetGameFlowManager()->GetController()->SetDone(true);
    // While paused, a ready level still gets no synchronization from updates.
    for (int frame = 0; frame < 2; ++frame) {
        prop.Synchronize = false;
        game.Update(20);
        EXPECT_FALSE(prop.Synchronize);
    }
    // The unpausable module gets the pause step's 16 plus both paused 20 ms frames; the timer does
    // not advance.
    EXPECT_EQ(std::pair(always.frames, timer->m_Elapsed), std::pair(std::vector<u32>{16, 20, 20}, elapsed));
    EXPECT_EQ(game.GetGameFlowManager()->GetController()->GetRequestedPhase(), phase);

    // Unpausing drops the render pause count back to zero.
    game.SetPause(false);
    EXPECT_EQ(g_renderPause, 0);
    game.UnregisterModule(&always);  // it runs no more
    game.Update(20);
    // After the pause the pausable module and the timer take the 20 ms frame, while the
    // unregistered module stays at three frames.
    EXPECT_TRUE(pausable.frames == (std::vector<u32>{16, 20}) && timer->m_Elapsed == elapsed + 20 &&
                always.frames.size() == 3u);
    // The done controller now requests a different phase.
    EXPECT_NE(game.GetGameFlowManager()->GetController()->GetRequestedPhase(), phase);
}

// "UnPause" hides the pause popup; its closing ends the pause, once, and resumes the sounds.
TEST_F(PausingGame, ThePausePopupEndsThePause) {
    // Stands in for the audio so the pause depth of the sounds can be read.
    SilentAudioScope audio;
    game.SetPause(true);
    Widget::Popup* popup = Widget::ScreenManager::Instance().ShowPopup("Pause");
    game.SetPausePopup(popup);
    KorvoGame::TeamActionManager* teams = game.GetTeamActionManager();
    // Team actions must be enabled, and the data must carry a member, for the simulated action to
    // reach its listener.
    teams->SetEnabled(true);
    Entities::BaseTeamMember member;
    KorvoGame::TeamActionData data(nullptr, 0, &member);
    teams->SimulateTeamAction(&data, "UnPause");
    EXPECT_TRUE(Widget::ScreenManager::Instance().GetOpenPopups().empty());
    // Closing the registered pause popup ends the pause of both the game and the device system.
    popup->Close();
    EXPECT_FALSE(game.IsPaused() || DeviceSystem::Instance()->IsPaused());
    EXPECT_EQ(audio.Impl().PauseDepth(), 0u);
    game.SetPause(true);
    // This close does not end the new pause: the popup ended the earlier pause only once.
    popup->Close();
    EXPECT_TRUE(game.IsPaused());
    // A popup let go neither ends the pause when it closes nor is closed by "UnPause".
    popup = Widget::ScreenManager::Instance().ShowPopup("Pause");
    game.SetPausePopup(popup);
    // Letting go of the popup unregisters it from the pause.
    game.SetPausePopup(nullptr);
    teams->SimulateTeamAction(&data, "UnPause");
    EXPECT_FALSE(Widget::ScreenManager::Instance().GetOpenPopups().empty());
    popup->Close();
    EXPECT_TRUE(game.IsPaused());
}

TEST_F(BaseGameTest, LevelCyclingWrapsAndLoadLevelRequestsTheSelection) {
    LevelRecorder recorder;
    // Static event, so it is removed after the game's scope to leave no delegate behind.
    MiniGame::BaseGame::GetLevelSelectionEvent().AddDelegate(&recorder.selection);
    {
        RecordingGame game;
        game.OnNextLevel(nullptr);  // no levels yet: nothing to select
        game.Initialize();
        auto* cursors = Entities::GameEntityFactory::Instance()->GetFactory("playercursor");
        cursors->Release(cursors->Alloc(true));  // no level comes next: the cursor finds no set
        // From Menu, previous wraps to the last entry, Game, next wraps back to Menu, then Minus,
        // then previous returns to Menu; each move sends the selected level's file name.
        for (char step : std::string("pnnp"))
            step == 'p' ? game.OnPreviousLevel(nullptr) : game.OnNextLevel(nullptr);
        EXPECT_EQ(recorder.selected, (std::vector<std::string>{"Game_file", "Menu_file", "Minus_file", "Menu_file"}));
        // Loading requests the current selection, Menu, whose id is 3.
        game.OnLoadLevel(nullptr);
        EXPECT_EQ(game.GetGameFlowManager()->GetNextLevel()->GetId(), 3);
    }
    MiniGame::BaseGame::GetLevelSelectionEvent().RemoveDelegate(&recorder.selection);
    EXPECT_EQ(Bridge::IDeviceSystem::Get(), nullptr);  // a started game shuts down when destroyed
    // Language id 12 names russian; 13 is past the known ids, giving an empty name and a log line.
    EXPECT_EQ(MiniGame::BaseGame::LanguageName(12), TString<char>("russian"));
    EXPECT_TRUE(MiniGame::BaseGame::LanguageName(13).IsEmpty() && log.Contains("unknow language id"));
}
