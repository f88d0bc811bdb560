#include "gameservices/minigame/BaseMiniGame.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gameservices/bridge/FileSystem.h"
#include "gameservices/bridge/systems/CollisionSystem.h"
#include "gameservices/bridge/systems/DeviceSystem.h"
#include "gameservices/entities/Prop.h"
#include "gameservices/entities/Set.h"
#include "gameservices/entities/Team.h"
#include "gameservices/game/DeviceManager.h"
#include "gameservices/game/GameFlowManager.h"
#include "gameservices/game/TeamActionManager.h"
#include "gameservices/minigame/AIFactory.h"
#include "gameservices/minigame/BaseGame.h"
#include "gameservices/minigame/MiniGameManager.h"
#include "gameservices/widget/ScreenManager.h"
#include "platform/window/Replay.h"
#include "tests/support/BehaviorTestSetup.h"
#include "tests/support/LevelTestSetup.h"
#include "tests/support/RecordingBridgeSystems.h"

using namespace GameServices;
using MiniGame::BaseMiniGame;
using Phase = KorvoGame::LevelTransitionController::Phase;

// Records tag + step, with what the step set: input, the level's 3D layer or team actions.
template <typename Mode>
struct RecordingMode : Mode {
    template <typename... Args>
    RecordingMode(std::vector<std::string>& steps, std::string tag, Args... args)
        : Mode(args...), steps(steps), tag(tag) {}
    void OnStep(const char* step) override {
        const std::string name = step;
        std::string text = tag + name;
        if (name.starts_with("Input") || name == "OnLevelResumed")
            text += Bridge::DeviceSystem::Instance()->IsActive() ? " +" : " -";
        else if (name.ends_with("Initialize") || name.ends_with("Cleanup"))
            text +=
                this->GetSet()->VolatileDatas.HasData(Entities::VolatileDataKeys::kENGINE_DATA_LAYER_3D) ? " +" : " -";
        else if (name == "LoadLevel" || name.starts_with("TeamActions") || name == "OnLevelStarted")
            text += KorvoGame::TeamActionManager::Get()->IsEnabled() ? " +" : " -";
        steps.push_back(text);
    }
    void OnLevelResumed() override { OnStep("OnLevelResumed"); }
    void OnLevelStarted() override { OnStep("OnLevelStarted"); }
    using Mode::m_AIFactory, Mode::m_ControlsLevelFlow, Mode::m_Teams;
    std::vector<std::string>& steps;
    std::string tag;
};

// A game whose flow knows `studio` (file "studio.xml", one prop) and "Lobby" (a package that
// never mounts: nothing can be mounted here), run frame by frame; modes recording their steps.
class GameModeTest : public LevelFixture {
protected:
    struct Game : MiniGame::BaseGame {
        KorvoGame::TeamActionManager* GetTeamActionManager() override { return teams.get(); }
        KorvoGame::DeviceManager devices;  // after the device system the fixture publishes
        KorvoGame::ActionManager actions;
        std::unique_ptr<KorvoGame::TeamActionManager> teams =
            std::make_unique<KorvoGame::TeamActionManager>(actions, devices);
    };
    void SetUp() override {
        LevelFixture::SetUp();
        MiniGame::BaseMiniGame::SetStartAccumulator(0);
        Bridge::DeviceSystem::Instance();
        game = std::make_unique<Game>();
        Flow().SetBridgeSystems(RecordingBridgeSystems::Instance());
        WriteLevelFile("levels.xml",
                       TransitionsFile(Entry("Studio", "studio", "unlock", 1) + Entry("Lobby", "lobby", "unlock", 2)));
        WriteLevel("studio", "<Props><item><Name>Desk</Name></item></Props>");
        WriteLevel("lobby", "<Packages><Package name=\"lobby.dir\"/></Packages>");
        Flow().LoadLevelTransitions(Bridge::FileSystem::GetFilePath(Bridge::FILE_LEVEL_XML, "Levels.xml"));
    }
    void TearDown() override {
        modes.clear();
        game.reset();
        Bridge::DeviceSystem::Shutdown();
        LevelFixture::TearDown();
    }
    KorvoGame::GameFlowManager& Flow() { return *game->GetGameFlowManager(); }
    Entities::Level& Level(size_t i) { return *Flow().GetTransitions()[i]->GetLevel(); }
    template <typename Mode = MiniGame::BaseMiniGame, typename... Args>
    RecordingMode<Mode>& AddMode(std::string tag, Args... args) {
        modes.push_back(std::make_unique<RecordingMode<Mode>>(steps, tag, args...));
        return static_cast<RecordingMode<Mode>&>(*modes.back());
    }
    // Binds the modes, asks for the level when one is named, then runs the frames as the
    // game's frame step does: the controller, then the game flow.
    void Run(const char* level, std::initializer_list<u32> frames) {
        for (MiniGame::BaseMiniGame* mode : game->GetMiniGames())
            mode->RegisterLevelDelegates();
        if (level)
            Flow().SetNextLevel(level, nullptr, true);
        for (u32 ms : frames) {
            Flow().GetController()->Update();
            Flow().Update(ms);
        }
    }
    std::unique_ptr<Game> game;
    std::vector<std::string> steps;
    std::vector<std::unique_ptr<MiniGame::BaseMiniGame>> modes;
};

namespace {

struct AI : MiniGame::BaseAI {
    void Reset() override {}
    void Update(u32) override {}
};

}  // namespace

TEST_F(GameModeTest, ALevelStartsOnceBeyond250MsWithEveryPackageMountedAndWaitsForTheDoneFlag) {
    auto& mode = AddMode("m:", "Studio");
    mode.m_ControlsLevelFlow = false;  // the test moves the controller on
    auto& lobby = AddMode("x:", "Lobby");
    EXPECT_EQ(MiniGame::MiniGameManager::FindMinigame("Lobby", game->GetMiniGames()), &lobby);
    EXPECT_EQ(MiniGame::MiniGameManager::FindMinigame("studio", game->GetMiniGames()), nullptr);
    EXPECT_TRUE(log.Contains("The minigame not found. call MiniGameManager::FindMinigame(...)studio"));
    game->teams->SetEnabled(true);
    // Computer members (both flags) take a player from the mode's pool while it has one.
    MiniGame::AIFactory<AI> players(1);
    Entities::Team team;
    Entities::BaseTeamMember human, first, second;
    human.m_ComputerPlay2 = 1;
    first.m_ComputerPlay = first.m_ComputerPlay2 = second.m_ComputerPlay = second.m_ComputerPlay2 = 1;
    team.m_Members = {&human, &first, &second};
    mode.m_AIFactory = &players;
    mode.m_Teams = {nullptr, &team};
    Run("Studio", {0, 250});
    EXPECT_EQ(steps, (std::vector<std::string>{"m:LoadLevel -", "m:EnterLevel"}));
    BaseMiniGame::SetStartAccumulator(0);
    Run(nullptr, {251, 300});
    EXPECT_EQ(BaseMiniGame::GetStartAccumulator(), 1u);
    EXPECT_EQ(std::count(steps.begin(), steps.end(), "m:TeamActions on +"), 1);
    EXPECT_EQ(game->GetAIManager().m_AIs, (std::vector<MiniGame::IBaseAI*>{players.GetAIs()[0]}));
    EXPECT_TRUE(players.GetAIs()[0]->m_Member == &first && players.GetAIs()[0]->m_Team == &team);
    Bridge::DeviceSystem::Instance()->SetActive(false);  // the opening turns input on
    for (Phase phase : {Phase::kPhaseLoading, Phase::kPhaseOpening, Phase::kPhaseRunning}) {
        EXPECT_EQ(Flow().GetController()->GetPhase(), phase);
        Flow().GetController()->SetDone(true);
        Run(nullptr, {16, 16, 16});
    }
    EXPECT_TRUE(Level(0).IsRunning() && Level(0).IsReady());  // started
    EXPECT_EQ(std::count(steps.begin(), steps.end(), "m:OnLevelResumed +"), 1);
    LoadCapacities(dir, {{"FactoryCollisionData", 1}});  // leaving the level gives its collision records back
    Bridge::CollisionSystem::Startup();
    Bridge::CollisionSystem::SetCollisionData(*Level(0).GetSet()->m_Props.at(0), {});
    ASSERT_EQ(Bridge::CollisionSystem::Pools().data->GetUsedCount(), 1u);
    // The restart handler stops the level; the lobby's package never mounts. Restarting and
    // leaving the level close its popups.
    Widget::ScreenManager& screens = Widget::ScreenManager::Instance();
    dir.Write("-xml/global/popups.xml", "<Root><Popups><Popup><Name>Hint</Name></Popup></Popups></Root>");
    screens.LoadPopups();
    ASSERT_NE(screens.ShowPopup("Hint"), nullptr);
    // Leaving the level also forgets the behaviours registered for its entities.
    behavior_test::Behavior desk{Level(0).GetSet()->m_Props.at(0), "Host", "HostTpl"};
    MiniGame::BehaviorManager::Instance()->RegisterBehavior(desk);
    mode.OnRestart(nullptr);
    EXPECT_TRUE(screens.GetOpenPopups().empty());
    screens.ShowPopup("Hint");
    EXPECT_TRUE(!Level(0).IsRunning() && !Level(0).IsReady() &&
                Flow().GetController()->GetRequestedPhase() == Phase::kPhaseClosing);
    Run("Lobby", {16});
    EXPECT_TRUE(Level(0).GetSet() == nullptr && screens.GetOpenPopups().empty());
    EXPECT_EQ(MiniGame::BehaviorManager::Instance()->FindRegisteredBehavior(desk.m_EntityId), nullptr);
    EXPECT_EQ(std::count(steps.begin(), steps.end(), "m:Input off -"), 1);
    EXPECT_EQ(Bridge::CollisionSystem::Pools().data->GetUsedCount(), 0u);
    Bridge::CollisionSystem::Shutdown();
    EXPECT_TRUE(game->GetAIManager().m_AIs.empty());
    Flow().GetController()->SetDone(true);
    Run(nullptr, {16, 16, 300});
    EXPECT_TRUE(steps.back() == "x:EnterLevel" && BaseMiniGame::GetStartAccumulator() == 317u);
    // Left before it starts (its package never mounted), the lobby stops waiting.
    const size_t frameHandlers = Flow().GetFrameEvent().Count();
    Flow().GetController()->SetDone(false);
    lobby.LeaveLevel(&Level(1));
    EXPECT_EQ(Flow().GetFrameEvent().Count() + 1, frameHandlers);
    EXPECT_TRUE(Flow().GetController()->IsDone());  // a mode moves the level flow on unless told not to
}

TEST_F(GameModeTest, AModeDestroyedWhileItsLevelWaitsStopsWaiting) {
    AddMode("x:", "Lobby");
    Run("Lobby", {16});
    ASSERT_EQ(steps.back(), "x:EnterLevel");  // its package never mounts
    const size_t frameHandlers = Flow().GetFrameEvent().Count();
    modes.clear();
    EXPECT_TRUE(game->GetMiniGames().empty() && Flow().GetFrameEvent().Count() + 1 == frameHandlers);
    for (size_t i : {0, 1}) {
        Entities::Level& level = Level(i);
        EXPECT_EQ(level.GetLoadingEvent().Count() + level.GetOpeningEvent().Count() + level.GetRunningEvent().Count() +
                      level.GetClosingEvent().Count(),
                  0u);
    }
}

TEST_F(GameModeTest, AModeOutlivingItsGameGivesItsSetsMembersBack) {
    AddMode("m:", "Studio");
    Run("Studio", {0});
    Entities::IEntityFactory* props = Entities::GameEntityFactory::Instance()->GetPropFactory();
    ASSERT_EQ(props->GetUsedCount(), 1u);
    game.reset();
    modes.clear();
    EXPECT_EQ(props->GetUsedCount(), 0u);
}

// A seeded replay's draws start afresh from its seed at each level entered, whatever the levels
// before drew; without a seed the draws run on.
TEST_F(GameModeTest, UnderASeededReplayALevelEnteredDrawsFromTheSeed) {
    AddMode("m:", "Studio");
    Bridge::SeedRandom(7, 362436069u, 521288629u, 88675123u);
    const u32 first = Bridge::RandomRange(0, 1000000), second = Bridge::RandomRange(0, 1000000);
    platform::window::SetReplaySeed(7);
    Run("Studio", {0});
    platform::window::SetReplaySeed(std::nullopt);
    EXPECT_EQ(Bridge::RandomRange(0, 1000000), first);
    Run("Studio", {0});
    EXPECT_EQ(Bridge::RandomRange(0, 1000000), second);
}
