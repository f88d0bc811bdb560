/*
 * Sets up and tears down the quiz game around the base game. The constructor links the round rules
 * to the match and registers the menu pages with the composition manager. Initialize runs once: it
 * mounts the packages and creates the families, the sequencers and their manager, audio, awards
 * and question services, then checks that the question bank is not empty. Shutdown saves unsaved
 * profile changes and releases everything in a fixed order around BaseGame::Shutdown. Each frame,
 * Update advances a capped menu timer and caches whether the current sequence may be skipped.
 */
#include "game/QZ2011GameContext.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "engine/core/AGLog.h"
#include "engine/core/Crc32Hash.h"
#include "game/rules/AnswerResult.h"
#include "game/rules/Family.h"
#include "gameservices/bridge/FileSystem.h"
#include "gameservices/entities/EntityFactory.h"
#include "gameservices/entities/GameEntityFactory.h"
#include "gameservices/game/TeamRegistry.h"
#include "gameservices/minigame/MiniGameManager.h"
#include "gameservices/widget/ScreenManager.h"
#include "gameshow/CompositionManager.h"
#include "gameshow/PlayerProfileManager.h"
#include "gameshow/Sequence.h"
#include "gameshow/WardrobeManager.h"
#include "questions/AnswerMatcher.h"
#include "questions/Autocompleter.h"
#include "questions/QuestionManager.h"

namespace {

// Buzzers open, face-off and sudden-death answers: no sequence is skipped then.
bool PhaseForbidsSkipping(i32 phase) {
    // Every phase not listed here allows skipping, as far as this check goes.
    switch (phase) {
    case QZ2011::PhaseFaceOffBuzz:
    case QZ2011::PhaseFaceOffFirstAnswer:
    case QZ2011::PhaseFaceOffSecondAnswer:
    case QZ2011::PhaseSuddenDeathBuzz:
    case QZ2011::PhaseSuddenDeathFirstAnswer:
    case QZ2011::PhaseSuddenDeathSecondAnswer:
        return true;
    default:
        return false;
    }
}

}  // namespace

// MountPackages loads these in this order. Only the four it lists as required are fatal when
// missing.
const char* const QZ2011GameContext::kPackages[kPackageCount] = {"GlobalXml.dir",
                                                                 "Global2D.dir",
                                                                 "Global3D.dir",
                                                                 "CharactereXML.dir",
                                                                 "GameQuestions.dir",
                                                                 "GameAudios.dir",
                                                                 "GameAudiosNotStreamed.dir",
                                                                 "MenuXmls.dir",
                                                                 "general_globalgameassets.dir",
                                                                 "specific_globalgameassets.dir",
                                                                 "gameshowavatar3d.dir",
                                                                 "gameshowavatarxmls.dir"};

QZ2011GameContext::QZ2011GameContext() {
    m_GamePhase = QZ2011::PhaseNone;
    m_Decade = kNoDecade;
    m_PlayerTwoFamily = nullptr;
    // The round rules are linked to the match before ResetGameState runs, and the pages are
    // registered at construction, so they exist before Initialize.
    m_Match.SetRoundRules(&m_RoundRules);
    ResetGameState();
    RegisterPages();
}

QZ2011GameContext::~QZ2011GameContext() {
    // A context destroyed without a Shutdown still saves and releases its services. Shutdown
    // clears m_Started, so this call runs at most once.
    if (m_Started)
        QZ2011GameContext::Shutdown();
    if (m_MenuScreen.IsLoaded())
        m_MenuScreen.onUnload();
    UnregisterPages();
    DeleteFamilies();
}

void QZ2011GameContext::RegisterPages() {
    GameShow::CompositionManager& pages = GameShow::CompositionManager::Instance();
    const std::pair<const char*, GameShow::CompositionBase*> order[kPageCount] = {
        {GameShow::AwardsComposition::kName, &m_AwardsPage},
        {GameShow::BasicLookComposition::kName, &m_BasicLookPage},
        {GameShow::ConnectionErrorComposition::kName, &m_ConnectionErrorPage},
        {GameShow::GroupAwardsComposition::kName, &m_GroupAwardsPage},
        {GameShow::KeyboardComposition::kName, &m_KeyboardPage},
        {GameShow::WardrobeComposition::kName, &m_WardrobePage},
        {GameShow::OptionsComposition::kName, &m_OptionsPage},
        {GameShow::CompositionManager::kMainMenu, &m_MainMenuPage},
        {GameShow::ProfilesComposition::kName, &m_ProfilesPage},
        {GameShow::NumberOfPlayerComposition::kName, &m_NumberOfPlayerPage},
        {GameShow::CreditsComposition::kName, &m_CreditsPage},
        {QZ2011::QZ11DecadeSelector::kName, &m_DecadeSelector},
        {QZ2011::QZ11DifficultySelector::kName, &m_DifficultySelector},
    };
    // Each page is registered under its listed name; the main menu uses the manager's kMainMenu
    // name.
    for (const auto& [name, page] : order)
        pages.RegisterComposition(name, page);
}

void QZ2011GameContext::UnregisterPages() {
    GameShow::CompositionManager& pages = GameShow::CompositionManager::Instance();
    // Each page is unregistered by its own name and pointer.
    for (GameShow::CompositionBase* page : std::initializer_list<GameShow::CompositionBase*>{
             &m_AwardsPage, &m_BasicLookPage, &m_ConnectionErrorPage, &m_GroupAwardsPage, &m_KeyboardPage,
             &m_WardrobePage, &m_OptionsPage, &m_MainMenuPage, &m_ProfilesPage, &m_NumberOfPlayerPage, &m_CreditsPage,
             &m_DecadeSelector, &m_DifficultySelector})
        pages.UnregisterComposition(page->GetName(), page);
}

void QZ2011GameContext::OnProfilesLoaded() {
    m_AwardsPage.LoadAwards();
    GameShow::Settings* settings = GameShow::PlayerProfileManager::Instance()->GetSettings();
    // Unlocks are checked only when a saved game is selected (CurrentSavedGame is not −1) and the
    // award manager exists.
    if (m_AwardManager && settings && settings->CurrentSavedGame != -1)
        m_AwardManager->CheckAllUnlocks();
}

void QZ2011GameContext::OnProfileChanged() {
    // The awards are refreshed before the unlock check, and the count is updated after it, so the
    // count includes any award the check unlocked.
    m_AwardsPage.RefreshAwards();
    if (m_AwardManager)
        m_AwardManager->CheckAllUnlocks();
    m_AwardsPage.UpdateAwardCount();
}

void QZ2011GameContext::NotifyAwardUnlocked(const TString<char>& title, bool isNew) {
    m_UnlockedAwardName = title;
    m_AwardsPage.UnlockAward(title, isNew);
}

QZ2011GameContext* QZ2011GameContext::Current() {
    // Returns null when the current game is not a QZ2011GameContext.
    return dynamic_cast<QZ2011GameContext*>(BaseGame::Current());
}

void QZ2011GameContext::Initialize() {
    // A second call does nothing while the context is started.
    if (m_Started)
        return;
    m_Started = true;
    // The packages are mounted before the families and the profiles are created.
    MountPackages();
    CreateFamilies();
    GameShow::PlayerProfileManager* profiles = GameShow::PlayerProfileManager::Instance();
    profiles->Initialize();

    m_AnswerRecord = new QZ2011::AnswerResult();
    m_AnswerRecord->m_FaceOffReplay = 0;
    m_FaceOffWinner = -1;
    // The game pointer is null when no minigame of that level name is found or it is not a
    // QZ11Game.
    m_AnswerRecord->m_Game = dynamic_cast<QZ2011::QZ11Game*>(
        GameServices::MiniGame::MiniGameManager::FindMinigame(QZ2011::QZ11Game::kLevelName, GetMiniGames()));
    m_TypedAnswer = "Cat";

    m_SequenceManager = new GameShow::SequenceManager();
    m_AudioSequencer = new QZ2011::AudioSequencerQZ();
    m_EntitySequencer = new GameShow::EntitySequencer();
    m_CameraSequencer = new GameShow::CameraSequencer();
    m_GameShowCameraSequencer = new GameShow::GameShowCameraSequencer();
    m_AudioManager = new QZ2011::AudioManagerQZ();
    m_AwardManager = new QZ2011::AwardManager(this, GetMiniGames());
    // This array pairs with kSequencerNames by index, so both must keep the same order and hold
    // the same number of entries. Each sequencer is registered under the CRC-32 of its name.
    GameShow::ISequencer* sequencers[] = {m_EntitySequencer, m_CameraSequencer, m_AudioSequencer,
                                          m_GameShowCameraSequencer};
    for (size_t i = 0; i < std::size(kSequencerNames); ++i)
        m_SequenceManager->RegisterSequencer(Crc32Hash(kSequencerNames[i]), sequencers[i]);
    profiles->GetProfilesLoadedEvent().AddDelegate(&m_ProfilesLoaded);
    profiles->GetProfileSelectedEvent().AddDelegate(&m_ProfileChanged);
    m_KeyboardPage.SetMaxNameLength(kKeyboardNameLength);
    // Shutdown removes this prototype again only if it is still this context's camera record.
    GameServices::KorvoGame::ApplicationData::RegisterPrototype(GameServices::KorvoGame::ApplicationData::kCamera,
                                                                &m_CameraRecord);
    AddModule(m_SequenceManager);
    BaseGame::Initialize();
    // Each camera reads its camera behaviours when made: the packages are mounted by now.
    GameServices::Entities::GameEntityFactory::Instance()->RegisterFactory(
        "GameShowCamera",
        new GameServices::Entities::EntityFactory<GameShow::GameShowCamera>(kGameShowCameraPool, "GameShowCamera"));
    m_RoundBank = 0;

    QZ2011::QuestionServices services;
    services.settings = profiles;
    services.context = this;
    services.saves = profiles;
    services.randomRange = &GameServices::Bridge::RandomRange;
    m_QuestionManager = new QZ2011::QuestionManager(services);
    m_Autocompleter = new QZ2011::Autocompleter();
    SetMatcherDictionary(m_Autocompleter);
    m_QuestionManager->Initialize();
    bool anyQuestion = false;
    // Decades 0 to 3 are checked. The bank counts as present as soon as one decade's last index is
    // 0 or more; if all four give −1, the fatal report below follows.
    for (int decade = 0; decade < 4; ++decade) {
        m_QuestionCounts[decade] = u32(m_QuestionManager->LastIndex(decade));
        anyQuestion = anyQuestion || m_QuestionManager->LastIndex(decade) >= 0;
    }
    // A bank whose list is missing or empty would leave every face-off without a question (told
    // once: a missing bank package is told already).
    if (!anyQuestion && !AGFatalErrorRaised())
        AGReportFatal("The question bank's list is missing or empty: the game cannot run without it");
    m_Autocompleter->Load();
    // The screen layouts are checked only when m_CheckScreenLayouts is set, after the question
    // services are ready.
    if (m_CheckScreenLayouts)
        GameServices::Widget::ScreenManager::Instance().CheckScreenLayouts();
}

void QZ2011GameContext::MountPackages() {
    GameServices::Bridge::FileSystem::UsePackages();
    GameServices::Bridge::FileSystem::SetRootPath("");
    // The interface's pictures, the global records and the menus: without them the game shows a
    // black or empty window; the question bank: without it no face-off goes on. The others have
    // their fallbacks (no sound, no models or pictures where theirs are missing).
    constexpr const char* kRequired[] = {"GlobalXml.dir", "Global2D.dir", "MenuXmls.dir", "GameQuestions.dir"};
    // A package that fails to load is fatal only if its name is among kRequired; the others fail
    // silently.
    for (const char* package : kPackages)
        if (!GameServices::Bridge::FileSystem::LoadPackage(package, false) &&
            std::find_if(std::begin(kRequired), std::end(kRequired),
                         [package](const char* name) { return strcmp(name, package) == 0; }) != std::end(kRequired))
            AGReportFatal("The package %s is missing or damaged: the game cannot run without it", package);
    // The match's sequences are read as each match starts; without them no match reaches its
    // first round, so a start without them ends here rather than in the first match.
    if (!GameServices::Bridge::FileSystem::LoadPackage(QZ2011::QZ11Game::kSequencePackage, false))
        AGReportFatal("The package %s is missing or damaged: the game cannot run without it",
                      QZ2011::QZ11Game::kSequencePackage);
    else
        GameServices::Bridge::FileSystem::UnloadPackage(QZ2011::QZ11Game::kSequencePackage);
}

void QZ2011GameContext::Update(u32 frameMs) {
    BaseGame::Update(frameMs);
    // The timer stops growing once it reaches kMenuTickCapMs, and the addition saturates instead
    // of wrapping. For example, when frameMs exceeds u32 max minus the current value, the timer
    // pins at u32 max.
    if (m_MenuTickMs < kMenuTickCapMs)
        m_MenuTickMs = frameMs > std::numeric_limits<u32>::max() - m_MenuTickMs ? std::numeric_limits<u32>::max()
                                                                                : m_MenuTickMs + frameMs;
    // The answer is cached once per frame, after the base update has advanced the phase and the
    // sequences.
    m_SkipAllowed = SkipAllowed() ? 1 : 0;
}

bool QZ2011GameContext::SkipAllowed() const {
    // Skipping is never allowed in the listed phases, while any popup is open, or while the quit
    // prompt is shown.
    if (PhaseForbidsSkipping(m_GamePhase) ||
        GameShow::CompositionManager::Instance().m_PopupState != GameShow::CompositionManager::kPopupNone ||
        m_ScreenGame.m_QuitPromptOpen)
        return false;
    const GameShow::Sequence* sequence = m_SequenceManager ? m_SequenceManager->GetCurrentSequence() : nullptr;
    // A skippable sequence may be skipped only while the current family is neither player's
    // family.
    if (sequence && sequence->m_Skippable && m_CurrentFamily != kPlayerOneFamily && m_CurrentFamily != kPlayerTwoFamily)
        return true;
    // Otherwise skipping is allowed only in a one-player game while the AI is busy.
    return m_TwoPlayers == 0 && m_AIBusy;
}

void QZ2011GameContext::Shutdown() {
    if (!m_Started)
        return;
    m_Started = false;
    // Whatever way the program ends (a confirmed quit, a signal), nothing earned stays unsaved.
    GameShow::PlayerProfileManager::Instance()->SaveUnsavedChanges();
    if (GameServices::KorvoGame::TeamRegistry* registry = GetTeamRegistry())
        registry->DeleteAll();
    // The registry deleted player one's family with its teams.
    m_PlayerOneFamily = nullptr;
    // With player one's pointer cleared, DeleteFamilies cannot reach the family the registry
    // already deleted.
    DeleteFamilies();
    Step("Delete families");
    for (const char* name : kSequencerNames)
        m_SequenceManager->UnregisterSequencer(Crc32Hash(name));
    Step("Unregister sequencers");
    GameShow::PlayerProfileManager* profiles = GameShow::PlayerProfileManager::Instance();
    profiles->GetProfilesLoadedEvent().RemoveDelegate(&m_ProfilesLoaded);
    profiles->GetProfileSelectedEvent().RemoveDelegate(&m_ProfileChanged);
    // No delegate of the context outlives it in the global device events.
    UnsubscribeDeviceEvents();
    Step("Remove delegates");
    GameShow::GameShowCameraManager* cameras = GameShow::GameShowCameraManager::Instance();
    // The camera set and the active camera are cleared before the base shutdown.
    cameras->SetSet(nullptr);
    cameras->SetActiveCamera(nullptr);
    Step("Release game-show cameras");
    // The wardrobe holds the parts of its last searches and put-ons from the shared pools, which
    // the base game finds empty at its end.
    GameShow::WardrobeManager::Destroy();
    BaseGame::Shutdown();
    // The questions are cleaned up after the base game has shut down and before the profile
    // manager is destroyed.
    m_QuestionManager->Cleanup();
    Step("Clean up questions");
    GameShow::PlayerProfileManager::Destroy();
    // The prototype is cleared only if it is still this context's record, so a record registered
    // by someone else stays.
    if (GameServices::KorvoGame::ApplicationData::GetPrototype(GameServices::KorvoGame::ApplicationData::kCamera) ==
        &m_CameraRecord)
        GameServices::KorvoGame::ApplicationData::RegisterPrototype(GameServices::KorvoGame::ApplicationData::kCamera,
                                                                    nullptr);
    // Each service is deleted and its pointer nulled, so nothing in this context keeps a pointer
    // to a freed object.
    delete m_AnswerRecord;
    m_AnswerRecord = nullptr;
    delete m_SequenceManager;
    m_SequenceManager = nullptr;
    delete m_AudioSequencer;
    m_AudioSequencer = nullptr;
    delete m_EntitySequencer;
    m_EntitySequencer = nullptr;
    delete m_CameraSequencer;
    m_CameraSequencer = nullptr;
    delete m_GameShowCameraSequencer;
    m_GameShowCameraSequencer = nullptr;
    delete m_AudioManager;
    m_AudioManager = nullptr;
    delete m_AwardManager;
    m_AwardManager = nullptr;
    delete m_QuestionManager;
    m_QuestionManager = nullptr;
    // The matcher's dictionary is cleared before the autocompleter is deleted, so the matcher
    // never holds it after it is freed.
    QZ2011::SetMatcherDictionary(nullptr);
    delete m_Autocompleter;
    m_Autocompleter = nullptr;
    Step("Delete services");
}
