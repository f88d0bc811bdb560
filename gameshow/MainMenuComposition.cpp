/*
 * Runs the main menu page: its play, profile, options, exit and optional awards buttons, plus the
 * shared wardrobe button, which is listened to again on each screen entry. Initialize also hooks
 * the PC application's close, activate and deactivate window callbacks through static trampolines
 * that cast the page pointer back. It also subscribes to the manager's quit events, and
 * Uninitialize undoes all of it. A window close request shows the quit prompt until a confirmation
 * sets m_QuitConfirmed and quits the application. Losing window focus pauses the game; regaining
 * it unpauses unless the quit prompt or an in-game popup is up.
 */
#include "gameshow/MainMenuComposition.h"

#include "engine/core/AGApplication.h"
#include "engine/core/AGLog.h"
#include "engine/core/PCApplicationImpl.h"
#include "gameservices/entities/Character.h"
#include "gameservices/game/AppearanceManager.h"
#include "gameservices/game/AvatarRendering.h"
#include "gameservices/game/CharacterManager.h"
#include "gameservices/game/GameFlowManager.h"
#include "gameservices/game/GameFlowServices.h"
#include "gameservices/widget/ScreenManager.h"
#include "gameservices/widget/Widget.h"
#include "gameshow/AwardsComposition.h"
#include "gameshow/CompositionManager.h"
#include "gameshow/OptionsComposition.h"
#include "gameshow/PlayerProfileManager.h"
#include "gameshow/ProfilesComposition.h"

namespace GameShow {

using GameServices::Widget::Panel;
using GameServices::Widget::Widget;
namespace KG = GameServices::KorvoGame;

MainMenuComposition::~MainMenuComposition() {
    // The application must not call a page that is gone.
    if (m_CallbacksInstalled)
        MainMenuComposition::Uninitialize();
}

// An application set on the page wins; otherwise the running application's implementation is used
// when it is a PC one, else null.
PCApplicationImpl* MainMenuComposition::Application() const {
    if (m_Application)
        return m_Application;
    return dynamic_cast<PCApplicationImpl*>(AGApplication::Get().GetImpl());
}

KG::ICurrentGame* MainMenuComposition::Game() const {
    return m_Game ? m_Game : KG::ICurrentGame::Get();
}

GameServices::Widget::ScreenManager& MainMenuComposition::Screens() const {
    return m_Screens ? *m_Screens : GameServices::Widget::ScreenManager::Instance();
}

// -1 when there are no settings.
i32 MainMenuComposition::CurrentSlot() {
    Settings* settings = PlayerProfileManager::Instance()->GetSettings();
    return settings ? settings->CurrentSavedGame : -1;
}

// The void pointer is the page given to SetCloseCallback; the returned value answers whether the
// window may close.
bool MainMenuComposition::CloseTrampoline(void* page) {
    return static_cast<MainMenuComposition*>(page)->OnCloseRequest();
}

void MainMenuComposition::ActivatedTrampoline(void* page) {
    static_cast<MainMenuComposition*>(page)->OnWindowActivated();
}

void MainMenuComposition::DeactivatedTrampoline(void* page) {
    static_cast<MainMenuComposition*>(page)->OnWindowDeactivated();
}

void MainMenuComposition::Initialize(Panel* screenPanel, const TString<char>& name) {
    FindRootPanel(screenPanel, name);
    // Buttons are looked up below the page's own panel.
    auto find = [this](const char* buttonName, bool required) -> Widget* {
        Widget* button = nullptr;
        if (m_RootPanel && m_RootPanel->IsA(GameServices::Widget::TypeIds::Panel))
            button = Widget::FindChild(buttonName, static_cast<Panel*>(m_RootPanel));
        if (!button && required)
            AGReport("can not find %s", buttonName);
        return button;
    };
    // The four required buttons are kWidgets[0] to [3]; kWidgets[4] is the awards button, which is
    // optional and not reported when absent.
    m_PlayButton = find(kWidgets[0], true);
    m_ProfileButton = find(kWidgets[1], true);
    m_OptionsButton = find(kWidgets[2], true);
    m_ExitButton = find(kWidgets[3], true);
    Listen(m_PlayButton, &m_PlayDelegate);
    Listen(m_ProfileButton, &m_ProfilesDelegate);
    Listen(m_OptionsButton, &m_OptionsDelegate);
    Listen(m_ExitButton, &m_ExitDelegate);
    if (PCApplicationImpl* application = Application()) {
        application->SetCloseCallback(this, &MainMenuComposition::CloseTrampoline);
        application->SetActivatedCallback(this, &MainMenuComposition::ActivatedTrampoline);
        application->SetDeactivatedCallback(this, &MainMenuComposition::DeactivatedTrampoline);
        // Set only when the callbacks were installed, so the destructor and Uninitialize release
        // them only then.
        m_CallbacksInstalled = true;
    }
    CompositionManager& manager = GetManager();
    manager.QuitConfirmed.AddDelegate(&m_QuitConfirmedDelegate);
    manager.QuitCancelled.AddDelegate(&m_QuitCancelledDelegate);
    m_AwardsButton = find(kWidgets[4], false);
    // Remembered so that Uninitialize stops listening only when the button was found.
    m_HasAwardsButton = m_AwardsButton != nullptr;
    Listen(m_AwardsButton, &m_AwardsDelegate);
    DressMenuAvatar();
    OnActivate(false);
}

void MainMenuComposition::Uninitialize() {
    CompositionBase::Uninitialize();
    StopListening(m_PlayButton, &m_PlayDelegate);
    StopListening(m_ProfileButton, &m_ProfilesDelegate);
    StopListening(m_OptionsButton, &m_OptionsDelegate);
    StopListening(m_ExitButton, &m_ExitDelegate);
    if (m_HasAwardsButton)
        StopListening(m_AwardsButton, &m_AwardsDelegate);
    m_PlayButton = m_ProfileButton = m_OptionsButton = m_AwardsButton = m_ExitButton = nullptr;
    // The application is looked up only when callbacks were installed.
    if (PCApplicationImpl* application = m_CallbacksInstalled ? Application() : nullptr)
        application->ReleaseWindowCallbacks(this);
    m_CallbacksInstalled = false;
    CompositionManager& manager = GetManager();
    manager.QuitConfirmed.RemoveDelegate(&m_QuitConfirmedDelegate);
    manager.QuitCancelled.RemoveDelegate(&m_QuitCancelledDelegate);
    // The wardrobe button is listened to in OnScreenEnter, not in Initialize.
    StopListening(m_ListenedWardrobeButton, &m_WardrobeDelegate);
    m_ListenedWardrobeButton = nullptr;
}

void MainMenuComposition::OnActivate(bool show) {
    OnActivateWithProfileBar(show);
    if (!show)
        return;
    PlayerProfileManager* profiles = PlayerProfileManager::Instance();
    // The avatar is shown only when the page is shown; a missing avatar is skipped.
    if (GameServices::Entities::Character* avatar = profiles->FindAvatarCharacter(profiles->GetAvatarName())) {
        avatar->SetVisible(true);
        avatar->Synchronize = false;
    }
}

void MainMenuComposition::OnScreenEnter() {
    // The page shows when there is a current saved game or a chosen profile; slot -1 with no
    // chosen profile keeps it hidden.
    OnActivate(CurrentSlot() != -1 || PlayerProfileManager::Instance()->IsProfileChosen());
    Widget* wardrobe = GetManager().m_WardrobeButton;
    // Once, however often the screen is entered.
    StopListening(m_ListenedWardrobeButton, &m_WardrobeDelegate);
    Listen(wardrobe, &m_WardrobeDelegate);
    // Remembered so the next entry or Uninitialize stops listening to this same widget.
    m_ListenedWardrobeButton = wardrobe;
}

// Shows the current slot's profile on the avatar; otherwise it puts the default look on the
// default avatar, then activates, initializes and shows it.
void MainMenuComposition::DressMenuAvatar() {
    PlayerProfileManager* profiles = PlayerProfileManager::Instance();
    const i32 slot = profiles->GetCurrentSlot();
    // Without a used current slot there is no profile to show: the default look.
    if (slot != -1) {
        profiles->ShowProfileOnAvatar(profiles->GetSlot(slot));
        return;
    }
    GameServices::Entities::Character* avatar = profiles->FindAvatarCharacter(PlayerProfileManager::kAvatarName);
    if (!avatar) {
        AGReport("There is no character %s to show the default look on", PlayerProfileManager::kAvatarName);
        return;
    }
    KG::CharacterManager* characters = KG::CharacterManager::Instance();
    // The default look is loaded only when the avatar has no appearance yet, and rendering is
    // initialized only when setting that appearance succeeds.
    if (!avatar->VolatileDatas.GetAppearance()) {
        KG::Appearance look;
        KG::AppearanceManager::Instance()->LoadAvatarDescription(kDefaultLook, look);
        if (characters->SetAppearance(*avatar, look))
            if (KG::IAvatarRendering* rendering = characters->GetAvatarRendering())
                rendering->InitializeAvatar(*avatar);
    }
    // Reached in every default-look case, whether or not a new appearance was set.
    avatar->Activate = true;
    avatar->Initialize();
    avatar->SetVisible(true);
    avatar->Synchronize = false;
}

void MainMenuComposition::onPlayClick() {
    if (!AcceptsInput())
        return;
    PlayButtonSound();
    PlayerProfileManager* profiles = PlayerProfileManager::Instance();
    // Player assignments are cleared before the current profile is mapped to player 0.
    profiles->ClearPlayers();
    // Without a current profile no player is mapped: nothing reads slot -1.
    if (const i32 slot = profiles->GetCurrentSlot(); slot != -1)
        profiles->AssignPlayer(0, slot);
    // An empty level is only reported; the level switch below still runs.
    if (m_NextLevel.IsEmpty())
        AGReport(
            "MainMenuComposition::onPlayClick -> The next level is not set !!! Did you forget to call "
            "SetNextLevel(\"LevelName\") ?");
    KG::ICurrentGame* game = Game();
    KG::GameFlowManager* flow = game ? game->GetGameFlowManager() : nullptr;
    if (!flow)
        return;
    KG::LevelTransitionController* controller = flow->GetController();
    // The controller's current level, or null without a controller, goes along with the next
    // level.
    flow->SetNextLevel(m_NextLevel, controller ? controller->GetCurrent() : nullptr, true);
}

void MainMenuComposition::OnOptionsClick() {
    if (!AcceptsInput())
        return;
    PlayButtonSound();
    GetManager().SetNextComposition(this, OptionsComposition::kName);
}

void MainMenuComposition::OnProfilesClick() {
    if (!AcceptsInput())
        return;
    PlayButtonSound();
    GetManager().SetNextComposition(this, ProfilesComposition::kName);
}

void MainMenuComposition::OnAwardsClick() {
    if (!AcceptsInput())
        return;
    PlayButtonSound();
    GetManager().SetNextComposition(this, AwardsComposition::kName);
}

void MainMenuComposition::OnWardrobeClick() {
    if (!AcceptsInput())
        return;
    PlayButtonSound();
    GetManager().m_ReturnComposition = CompositionManager::kMainMenu;
    GetManager().SetNextComposition(this, CompositionManager::kWardrobe);
}

void MainMenuComposition::OnExitClick() {
    if (!AcceptsInput())
        return;
    PlayButtonSound();
    ShowQuitPrompt();
}

void MainMenuComposition::ShowQuitPrompt() {
    // Listeners hear that a modal popup opened before it is shown.
    GetManager().PopupVisibilityChanged.Fire(true);
    Screens().ShowPopup(kQuitPopup);
    // Kept until cancel, so window activation leaves the game paused while the prompt is up.
    m_QuitPromptShown = true;
}

// Answers whether the window may close: false with the prompt until the quit is confirmed, then
// true.
bool MainMenuComposition::OnCloseRequest() {
    if (!m_QuitConfirmed)
        ShowQuitPrompt();
    return m_QuitConfirmed;
}

void MainMenuComposition::OnQuitConfirmed() {
    m_QuitConfirmed = true;
    // Set before Quit, so any later close request is answered true without a prompt.
    if (PCApplicationImpl* application = Application())
        application->Quit();
}

void MainMenuComposition::OnQuitCancelled() {
    m_QuitPromptShown = false;
}

void MainMenuComposition::OnWindowDeactivated() {
    if (KG::ICurrentGame* game = Game())
        game->SetPause(true);
}

void MainMenuComposition::OnWindowActivated() {
    // Only the in-game menu or its return prompt counts as up; kPopupNone and kPopupNotReady do
    // not.
    const i32 popup = GetManager().m_PopupState;
    const bool inGamePopupUp =
        popup == CompositionManager::kPopupMenu || popup == CompositionManager::kPopupReturnPrompt;
    if (m_QuitPromptShown || inGamePopupUp)
        return;
    if (KG::ICurrentGame* game = Game())
        game->SetPause(false);
}

}  // namespace GameShow
