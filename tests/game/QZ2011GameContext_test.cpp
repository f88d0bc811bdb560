// The game context started and shut down on the real services, on the test window, with its
// packages written by the test into its working folder; its per-frame rules; the program's
// entry point.
#include "game/QZ2011GameContext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <tuple>
#include <set>
#include <string>
#include <vector>

#include "engine/core/AGApplication.h"
#include "engine/core/AGLog.h"
#include "engine/core/AGProgram.h"
#include "engine/core/PCApplicationImpl.h"
#include "game/QZ2011Prog.h"
#include "game/rules/AnswerResult.h"
#include "gameservices/bridge/FileSystem.h"
#include "gameservices/entities/Set.h"
#include "gameshow/CompositionManager.h"
#include "gameshow/PlayerProfileManager.h"
#include "platform/core/Clock.h"
#include "platform/window/TestWindowBackend.h"
#include "questions/QuestionManager.h"
#include "tests/support/GraphicsStartup.h"
#include "tests/support/LogCapture.h"
#include "tests/support/MatchStage.h"
#include "tests/support/PoolSetup.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/ScopedWorkingDir.h"
#include "tests/support/TempDir.h"
#include "tools/authoring/PackageWriter.h"

namespace {

using GameServices::Bridge::FileSystem, match_stage::DeviceListeners;

// Handed to SetBackendFactory in SetUp so every window the application opens is a TestBackend;
// ProgramRunsUntilTheWindowCloses casts the window back to that type to post a close request, and
// TearDown clears the factory again.
platform::window::Backend* MakeTestBackend() {
    return new platform::window::TestBackend();
}

// The context's own shutdown steps, in their order, with the base shutdown's last one between
// the cameras and the question bank.
const std::vector<std::string> kShutdownSteps = {
    "Delete families", "Unregister sequencers", "Remove delegates", "Release game-show cameras",
    "DeleteManagers",  "Clean up questions",    "Delete services"};

// Records each step name the context reports through OnStep, plus two snapshots that
// ShutsDownInOrder checks after Shutdown has finished.
class RecordingContext : public QZ2011GameContext {
public:
    std::vector<std::string> steps;
    size_t profileEventsAtRemoval = 0;
    bool servicesAliveAtCleanup = false;

protected:
    // The profile event counts are read when "Remove delegates" is reported; ShutsDownInOrder
    // expects them to be two below the count taken just before Shutdown, so the context's two
    // handlers are already gone at that point.
    void OnStep(const char* step) override {
        steps.push_back(step);
        GameShow::PlayerProfileManager* profiles = GameShow::PlayerProfileManager::Instance();
        if (steps.back() == "Remove delegates")
            profileEventsAtRemoval =
                profiles->GetProfilesLoadedEvent().Count() + profiles->GetProfileSelectedEvent().Count();
        // This must still be true when the question bank is cleaned up, because "Delete services"
        // comes after "Clean up questions" in kShutdownSteps.
        if (steps.back() == "Clean up questions")
            servicesAliveAtCleanup = GetSequenceManager() && GetAudioManager() && GetAwardManager() &&
                                     GetQuestionManager() && GetAutocompleter() && m_AnswerRecord;
    }
};

// Each test gets a temporary home that the XDG variables point into, the test window backend, the
// program instance, an initialized application, one package folder per kPackages entry, and that
// home as its working folder, so the context finds the packages by their relative names.
class ContextStart : public ::testing::Test {
protected:
    void SetUp() override {
        env.Set("XDG_DATA_HOME", home.Path() + "/savedata").Set("XDG_CONFIG_HOME", home.Path());
        platform::window::SetBackendFactory(&MakeTestBackend);
        AGProgram::SetInstance(&QZ2011::g_QZ2011Prog);
        application = std::make_unique<PCApplicationImpl>();
        // A fatal failure here ends SetUp, and gtest then does not run the test body.
        ASSERT_TRUE(application->Initialize());
        // Each package holds one marker file; the bank's list and the start-up parameters go
        // with theirs.
        for (const char* package : QZ2011GameContext::kPackages) {
            authoring::PackageWriter writer;
            // The file name is built from the lowercased package name, the same name used for the
            // folder written at the end of this loop.
            writer.Add(std::string("marker_") + authoring::LowerName(package) + ".txt", TypeKey::Data, "x");
            if (std::string(package) == "GameQuestions.dir")
                writer.Add("list.txt", TypeKey::Data, "70-0001\n70-0002\n80-0001\n00-0001\n00-0002\n");
            if (std::string(package) == "GlobalXml.dir") {
                // Read from the packages: a long sequence that may be skipped and one that may not.
                writer.Add("skippable.xml", TypeKey::Data, match_stage::SequenceFile(100000, true));
                writer.Add("fixed.xml", TypeKey::Data, match_stage::SequenceFile(100000, false));
                std::string items;
                for (const char* pool :
                     {"FactoryDeviceTriggerKey", "FactoryDeviceTriggerMove", "FactoryDeviceTriggerAccel"})
                    items += ParameterItem("GameServices", pool, "4");
                writer.Add("runtimeparameters.xml", TypeKey::Data, ParameterFile(items));
            }
            // The folder lands in the temporary home, which becomes the working folder only after
            // every package has been written.
            ASSERT_TRUE(writer.WriteFolder(home.File(authoring::LowerName(package))));
        }
        workingDir = std::make_unique<ScopedWorkingDir>(home.Path());
    }
    // The order matters: the context is shut down first, while the file system and the application
    // still exist; then the file system is destroyed and the working folder restored before the
    // application shuts down and the globals are cleared.
    void TearDown() override {
        context.reset();
        FileSystem::Destroy();
        workingDir.reset();
        // This is null after ProgramRunsUntilTheWindowCloses, which shuts down and drops the
        // fixture's application itself.
        if (application)
            application->Shutdown();
        AGProgram::SetInstance(nullptr);
        platform::window::SetBackendFactory(nullptr);
    }

    TempDir home;
    ScopedEnv env;
    platform::FakeClock clock;
    GraphicsStartup graphics;
    std::unique_ptr<PCApplicationImpl> application;
    std::unique_ptr<ScopedWorkingDir> workingDir;
    // The context is built with the fixture, before SetUp runs, but each test calls Initialize
    // only after SetUp has prepared the packages and the application.
    std::unique_ptr<RecordingContext> context = std::make_unique<RecordingContext>();
};

TEST_F(ContextStart, MountsAndRegisters) {
    // This is set to a value other than -1 so that the final check proves Initialize resets it.
    context->m_FaceOffWinner = 1;  // a start begins with no face-off won
    context->Initialize();

    std::vector<u32> expected;
    for (const char* package : QZ2011GameContext::kPackages)
        expected.push_back(FileSystem::PackageId(package));
    std::vector<u32> mounted = FileSystem::LoadedPackages();
    // Mounts outside kPackages are dropped, so the comparison checks that the context's packages
    // are present and in their listed order, while ignoring any others.
    std::erase_if(mounted, [&](u32 id) { return std::find(expected.begin(), expected.end(), id) == expected.end(); });
    EXPECT_EQ(mounted, expected);

    std::set<GameShow::CompositionBase*> pages;
    for (const char* name : {"compositionAwards", "compositionBasicLook", "compositionKeyboard", "compositionMainMenu",
                             "compositionDecadeSelector", "compositionDifficultySelector"})
        EXPECT_TRUE(pages.insert(GameShow::CompositionManager::Instance().FindComposition(name)).second) << name;
    EXPECT_EQ(pages.count(nullptr), 0u);

    GameShow::SequenceManager* sequences = context->GetSequenceManager();
    ASSERT_TRUE(sequences && !context->GetModules().empty() && context->GetModules().front() == sequences);
    ASSERT_TRUE(context->m_AnswerRecord && context->m_AnswerRecord->m_Game == &context->GetMatchMode());
    EXPECT_TRUE(context->GetKeyboardPage().GetMaxNameLength() == 6u && context->m_TypedAnswer == "Cat" &&
                context->m_FaceOffWinner == -1);
}

TEST_F(ContextStart, QuestionCountsPerDecade) {
    context->Initialize();
    // 70s: lines 0-1, 80s: 2, 90s: none, 00s: 3-4; the counts as the context keeps them.
    std::vector<i64> last;
    for (int d = 0; d < 4; ++d)
        last.insert(last.end(), {context->GetQuestionManager()->LastIndex(d), i32(context->m_QuestionCounts[d])});
    EXPECT_EQ(last, (std::vector<i64>{1, 1, 2, 2, -1, -1, 4, 4}));
}

TEST_F(ContextStart, SkipAllowedFollowsTheRule) {
    context->Initialize();
    GameShow::SequenceManager* sequences = context->GetSequenceManager();
    // m_SkipAllowed over the rule's cases.
    sequences->SetEnabled(true);
    for (const char* name : {"skippable", "fixed"})
        sequences->LoadSequence(name, (std::string(name) + ".xml").c_str());
    using enum QZ2011::Phase;
    // sequence: null for none running.
    // clang-format off
    const struct {
        const char* what;
        i32 phase, family = 0;
        const char* sequence;
        i32 popup;
        bool quitPrompt = false;
        u32 twoPlayers = 0;
        u8 aiBusy = 0, allowed = 0;
    } cases[] = {
        {.what = "before the first match", .phase = PhaseNone, .family = 3, .sequence = "skippable", .popup = 2,
         .allowed = 1},
        {.what = "computer's turn", .phase = PhaseRoundAnswers, .sequence = "skippable", .popup = 2, .allowed = 1},
        {.what = "player one's turn", .phase = PhaseRoundAnswers, .family = 1, .sequence = "skippable", .popup = 2},
        {.what = "sequence not skippable", .phase = PhaseRoundAnswers, .sequence = "fixed", .popup = 2},
        {.what = "no sequence", .phase = PhaseRoundAnswers, .sequence = nullptr, .popup = 2},
        {.what = "computer busy, one player", .phase = PhaseRoundAnswers, .family = 1, .sequence = nullptr, .popup = 2,
         .aiBusy = 1, .allowed = 1},
        {.what = "computer busy, two players", .phase = PhaseRoundAnswers, .family = 1, .sequence = nullptr, .popup = 2,
         .twoPlayers = 1, .aiBusy = 1},
        {.what = "in-game menu shown", .phase = PhaseRoundAnswers, .sequence = "skippable", .popup = 0, .aiBusy = 1},
        {.what = "quit prompt open", .phase = PhaseRoundAnswers, .sequence = "skippable", .popup = 2,
         .quitPrompt = true, .aiBusy = 1},
        {.what = "face-off buzz", .phase = PhaseFaceOffBuzz, .sequence = "skippable", .popup = 2, .aiBusy = 1},
        {.what = "face-off won", .phase = PhaseFaceOffWon, .sequence = "skippable", .popup = 2, .allowed = 1}};
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Whatever sequence the previous case left running is skipped, so each case sees only its
        // own sequence.
        if (sequences->GetCurrentSequence())
            sequences->Skip();
        if (c.sequence)
            sequences->PlaySequence(c.sequence);
        context->m_GamePhase = c.phase;
        context->m_CurrentFamily = c.family;
        GameShow::CompositionManager::Instance().m_PopupState = c.popup;
        context->GetGameScreen().m_QuitPromptOpen = c.quitPrompt;
        context->m_TwoPlayers = c.twoPlayers;
        context->m_AIBusy = c.aiBusy;
        // The field starts out as the opposite of the expected value, 1 for an expected 0 and 0
        // for an expected 1, so a match at the end proves that Update wrote it.
        context->m_SkipAllowed = 1 - c.allowed;
        context->Update(16);
        EXPECT_EQ(context->m_SkipAllowed, c.allowed);
    }
}

// The menu tick stops at the first value of 200 or more.
TEST_F(ContextStart, MenuTickStopsAt200) {
    context->Initialize();
    // Worked values: 192 + 16 gives 208, so the tick is not clamped to 200 but stops growing once
    // it reaches 200; 199 + 1 lands exactly on 200; 200 stays 200. 150 + 0xFFFFFFF0 would wrap to
    // 0x86 in u32 arithmetic, but the expected 0xFFFFFFFF shows that the sum saturates.
    for (const auto& [start, frame, expected] : std::vector<std::tuple<u32, u32, u32>>{
             {0, 16, 16}, {192, 16, 208}, {199, 1, 200}, {200, 16, 200}, {150, 0xFFFFFFF0u, 0xFFFFFFFFu}}) {
        context->m_MenuTickMs = start;
        context->Update(frame);
        EXPECT_EQ(context->m_MenuTickMs, expected) << start << " + " << frame;
    }
}

TEST_F(ContextStart, TutorialCleanupLetsGoOfTheShow) {
    context->Initialize();
    // The tutorial's clean-up lets go of the show its sound cues were bound to.
    for (GameServices::MiniGame::BaseMiniGame* mode : context->GetMiniGames())
        if (auto* tutorial = dynamic_cast<QZ2011::QZ11Tutorial*>(mode)) {
            // Only modes that cast to QZ11Tutorial are run, through one initialize-then-cleanup
            // cycle.
            tutorial->InitializeLevel();
            tutorial->CleanupLevel();
        }
    EXPECT_EQ(context->GetAudioManager()->GetSequenceManager(), nullptr);
}

TEST_F(ContextStart, ShutsDownInOrder) {
    // Counted before Initialize, so after Shutdown the count must come back to this baseline.
    const size_t deviceListenersBefore = DeviceListeners();
    context->Initialize();
    const size_t deviceListenersStarted = DeviceListeners();
    // Three subscriptions are expected to raise the count by only two over the count right after
    // Initialize.
    for (int level = 0; level < 3; ++level)
        context->SubscribeDeviceEvents();
    EXPECT_EQ(DeviceListeners(), deviceListenersStarted + 2);
    // The capture starts here, so only lines logged from OnProfilesLoaded onward are searched for
    // the no-profile message.
    LogCapture log;
    context->OnProfilesLoaded();  // without a current save: no award is looked up

    GameShow::PlayerProfileManager* profiles = GameShow::PlayerProfileManager::Instance();
    const size_t profileEvents =
        profiles->GetProfilesLoadedEvent().Count() + profiles->GetProfileSelectedEvent().Count();
    GameServices::Entities::Set set;
    // The Set lives on the stack of this test, and the check after Shutdown requires the camera
    // manager to have let go of it.
    GameShow::GameShowCameraManager::Instance()->SetSet(&set);
    context->Shutdown();
    std::vector<std::string> own = context->steps;
    // Step names outside kShutdownSteps are removed, so the comparison tests the presence and
    // order of the context's own steps only.
    std::erase_if(own, [](const std::string& step) { return std::ranges::count(kShutdownSteps, step) == 0; });
    EXPECT_EQ(own, kShutdownSteps);
    EXPECT_TRUE(context->servicesAliveAtCleanup && context->profileEventsAtRemoval + 2 == profileEvents &&
                DeviceListeners() == deviceListenersBefore);
    EXPECT_TRUE(!context->GetSequenceManager() && !context->GetAudioManager() && !context->GetAwardManager() &&
                !context->GetQuestionManager() && !context->GetAutocompleter() && !context->m_AnswerRecord &&
                !context->m_ComputerFamily && !context->m_PlayerTwoFamily &&
                !GameShow::GameShowCameraManager::Instance()->GetSet() &&
                !log.Contains("No profile was found assigned to player id = 0"));
    // Without its team registry the context's cursor operations find no team.
    context->m_TwoPlayers = 1;
    // No expectation follows these calls; they only have to return on the shut-down context.
    context->ResetGameState();
    context->AttachConnectedPlayerCursors();
    context->ShowActivePlayerCursor(true);
}

TEST_F(ContextStart, ProgramRunsUntilTheWindowCloses) {
    // The program's window defaults, and the entry point's sequence on the test window over the
    // test's packages: start-up, the run loop ended at once (the marker packages lack what the
    // game needs, which is reported as fatal), shutdown, release.
    u32 size[3] = {};
    // The third value combines the multisampling flag with 0x80000003u, as the expected vector
    // spells it.
    QZ2011::g_QZ2011Prog.GetDefaultSettings(&size[0], &size[1], &size[2]);
    EXPECT_EQ(std::vector<u32>(size, size + 3), (std::vector<u32>{800, 600, kSettingMultisampling | 0x80000003u}));
    // The program's own application in place of the fixture's.
    application->Shutdown();
    application.reset();
    AGApplication& program = AGApplication::Get();
    auto* impl = static_cast<PCApplicationImpl*>(program.GetImpl());
    ASSERT_TRUE(impl && impl->Initialize());
    EXPECT_EQ(impl->GetProgramName(), "Tallyvox");
    auto* window = static_cast<platform::window::TestBackend*>(impl->GetWindow());
    // The close request is queued before Run, so the run loop meets it among its first messages
    // and ends.
    window->Post({.kind = platform::window::MessageKind::CloseRequest});
    QZ2011::g_QZ2011Prog.Run();
    EXPECT_TRUE(AGFatalErrorRaised());
    impl->Shutdown();
    // Release is expected to leave AGApplication without an implementation, which the next line
    // checks.
    program.Release();
    EXPECT_EQ(program.GetImpl(), nullptr);
}

}  // namespace
