/*
 * Keeps the menu's pages by name and runs one page switch at a time: the leaving page slides out,
 * then the next page, found by name, slides in. Each frame it updates every page whose root is
 * visible. It holds the menu screen's shared widgets (name and score labels, wardrobe button, tag
 * panel) for the pages to use. It also runs the in-game popup states, saving the team's cursor
 * locks on opening and restoring them on closing. Pages are registered first; Initialize then
 * finds the shared widgets and initializes every page; LoadPopups binds the popup buttons to their
 * handlers.
 */
#include "gameshow/CompositionManager.h"

#include <iterator>

#include "engine/core/AGLog.h"
#include "gameservices/entities/Team.h"
#include "gameservices/game/TeamRegistry.h"
#include "gameservices/minigame/BaseGame.h"
#include "gameservices/widget/Screen.h"
#include "gameservices/widget/ScreenManager.h"
#include "gameservices/widget/WidgetClasses.h"
#include "gameshow/AudioManager.h"
#include "gameshow/CompositionBase.h"

namespace GameShow {

using GameServices::Entities::BaseTeamMember;
using GameServices::Widget::Label;
using GameServices::Widget::Panel;
using GameServices::Widget::Popup;
using GameServices::Widget::ScreenManager;
using GameServices::Widget::Widget;
namespace TypeIds = GameServices::Widget::TypeIds;

namespace {

// A widget that is not a label is reported and left as it is; callers pass only widgets that were
// found.
void ShowText(Widget* widget, const TString<char>& text) {
    if (widget->IsA(TypeIds::Label))
        static_cast<Label*>(widget)->SetText(text);
    else
        AGReport("SetPlayerInfo: %s is not a label", widget->Name.c_str());
}

}  // namespace

CompositionManager& CompositionManager::Instance() {
    static CompositionManager instance;
    return instance;
}

// A null manager means Screens() falls back to the game's instance on each call.
CompositionManager::CompositionManager(ScreenManager* screens) : m_Screens(screens) {}

CompositionManager::~CompositionManager() = default;

ScreenManager& CompositionManager::Screens() const {
    return m_Screens ? *m_Screens : ScreenManager::Instance();
}

void CompositionManager::RegisterComposition(const TString<char>& name, CompositionBase* page) {
    if (!page) {
        AGReport("CompositionManager: no page to register as %s", name.c_str());
        return;
    }
    // Registering again under the same name replaces the earlier page in the map.
    page->SetName(name);
    page->SetManager(this);
    m_Pages[name] = page;
}

void CompositionManager::UnregisterComposition(const TString<char>& name, const CompositionBase* page) {
    const auto found = m_Pages.find(name);
    // Removes the entry only when this very page is registered under the name. It also clears a
    // pending enter or leave that points at the page, so Update never touches it after removal.
    if (found == m_Pages.end() || found->second != page)
        return;
    if (m_Entering == page)
        m_Entering = nullptr;
    if (m_Leaving == page)
        m_Leaving = nullptr;
    m_Pages.erase(found);
}

CompositionBase* CompositionManager::FindComposition(const TString<char>& name) const {
    const auto found = m_Pages.find(name);
    return found == m_Pages.end() ? nullptr : found->second;
}

void CompositionManager::Update(u32 elapsedMs) {
    // An entering page is handled before a leaving one, so only one transition advances at a time.
    if (m_Entering) {
        if (!m_Entering->IsTransitionRunning()) {
            // Without its slide (no panel animation could be loaded) the page is shown as it
            // ends, so that it is not left hidden.
            Widget* root = m_Entering->GetRootPanel();
            if (root && !root->Visible)
                m_Entering->OnActivate(true);
            m_Entering->ReleaseAnimation();
            m_Entering = nullptr;
        } else if (!m_Entering->GetRootPanel()->Visible) {
            m_Entering->OnActivate(true);
        }
    } else if (m_Leaving && !m_Leaving->IsTransitionRunning()) {
        // Once the slide out ends, the leaving page is hidden and the next page starts its show
        // animation. An unknown name is reported and leaves no page entering.
        m_Leaving->OnActivate(false);
        m_Leaving->ReleaseAnimation();
        m_Leaving = nullptr;
        m_Entering = FindComposition(m_NextComposition);
        if (m_Entering)
            m_Entering->PlayShowAnimation();
        else
            AGReport("CompositionManager: no page named %s", m_NextComposition.c_str());
    }
    // Every visible page is updated, including one that is still sliding in.
    for (const auto& [name, page] : m_Pages) {
        Widget* root = page->GetRootPanel();
        if (root && root->Visible)
            page->Update(elapsedMs);
    }
}

void CompositionManager::Reset() {
    // Releases the animations of any entering or leaving page and forgets both; m_NextComposition
    // is left as it is.
    for (CompositionBase** page : {&m_Entering, &m_Leaving}) {
        if (*page)
            (*page)->ReleaseAnimation();
        *page = nullptr;
    }
}

void CompositionManager::Initialize(GameServices::Widget::Screen* menuScreen) {
    m_Screen = menuScreen;
    Panel* root = menuScreen ? menuScreen->m_RootPanel : nullptr;
    // kSharedWidgets holds the name label, score label, wardrobe button and tag panel in that
    // order; a missing widget stays null.
    m_PlayerNameLabel = root ? Widget::FindChild(kSharedWidgets[0], root) : nullptr;
    m_PlayerScoreLabel = root ? Widget::FindChild(kSharedWidgets[1], root) : nullptr;
    m_WardrobeButton = root ? Widget::FindChild(kSharedWidgets[2], root) : nullptr;
    m_TagPanel = root ? Widget::FindChild(kSharedWidgets[3], root) : nullptr;
    // Keeps the tag panel's and wardrobe button's positions as laid out.
    if (m_TagPanel)
        m_TagPanelPosition = AGVec2{m_TagPanel->m_X, m_TagPanel->m_Y};
    if (m_WardrobeButton)
        m_WardrobeButtonPosition = AGVec2{m_WardrobeButton->m_X, m_WardrobeButton->m_Y};
    // The pages are initialized after the shared widgets are found, so they can use them.
    InitializeCompositions();
}

void CompositionManager::InitializeCompositions() {
    Panel* root = m_Screen ? m_Screen->m_RootPanel : nullptr;
    for (const auto& [name, page] : m_Pages)
        page->Initialize(root, name);
}

void CompositionManager::UninitializeCompositions() {
    for (const auto& [name, page] : m_Pages)
        page->Uninitialize();
    // The shared widgets go with the menu screen's panels.
    m_PlayerNameLabel = nullptr;
    m_PlayerScoreLabel = nullptr;
    m_WardrobeButton = nullptr;
    m_TagPanel = nullptr;
    m_Screen = nullptr;
}

void CompositionManager::NotifyScreenEnter() {
    for (const auto& [name, page] : m_Pages)
        page->OnScreenEnter();
}

void CompositionManager::SetNextComposition(CompositionBase* from, const TString<char>& name) {
    if (!from) {
        AGReport("CompositionManager: a switch to %s from no page", name.c_str());
        return;
    }
    // A second request from a page that is still leaving is ignored, and its first target stays.
    if (from == m_Leaving)
        return;
    m_Leaving = from;
    from->PlaySlideAnimation();
    m_NextComposition = name;
}

void CompositionManager::LoadPopups() {
    // Resets the popup state before the buttons are bound again.
    m_PopupState = kPopupNone;
    ScreenManager& screens = Screens();
    screens.ReadPopupsFile(kPopupsFile);
    // The handlers of kPopupButtons, row by row.
    IDelegate* const handlers[std::size(kPopupButtons)] = {
        &m_ResumeGame,
        &m_ReturnToMainMenu,
        &m_ReturnConfirmed,
        &m_ReturnCancelled,
        &m_ProfileDeleteConfirmed,
        &m_ProfileDeleteCancelled,
        &m_NameNotAvailableConfirmed,
        &m_QuitConfirmed,
        &m_QuitCancelled,
    };
    // Row i of kPopupButtons gets handlers[i], so both lists must keep the same order.
    for (size_t i = 0; i < std::size(kPopupButtons); ++i)
        screens.SetPopupButtonCallback(kPopupButtons[i].popup, kPopupButtons[i].button, handlers[i]);
}

Popup* CompositionManager::ShowPopup(const char* name) {
    return Screens().ShowPopup(TString<char>(name));
}

void CompositionManager::HidePopup(const char* name) {
    Screens().HidePopup(name);
}

void CompositionManager::ToggleInGameMenu() {
    // Opening from the no-popup state is always allowed; closing needs m_ToggleGate to be 0.
    if (m_PopupState != kPopupNone && m_ToggleGate != 0)
        return;
    m_ToggleGate = 0;
    switch (m_PopupState) {
    // The locks are saved before they are changed, so closing brings back the earlier state.
    case kPopupNone:
        PopupVisibilityChanged.Fire(true);
        SaveCursorLocks();
        LockSecondaryCursors();
        m_ShownPopup = ShowPopup(kInGameMenu);
        m_PopupState = kPopupMenu;
        break;
    case kPopupMenu:
        RestoreCursorLocks();
        PopupVisibilityChanged.Fire(false);
        HidePopup(kInGameMenu);
        m_PopupState = kPopupNone;
        break;
    case kPopupReturnPrompt:
        RestoreCursorLocks();
        PopupVisibilityChanged.Fire(false);
        HidePopup(kInGameReturnPrompt);
        m_PopupState = kPopupNone;
        break;
    // Any other popup state ignores the toggle.
    default:
        break;
    }
}

std::vector<BaseTeamMember*> CompositionManager::TeamMembers() const {
    // Uses the set registry, else the current minigame's. With no team it returns an empty list,
    // otherwise the team's member list.
    GameServices::KorvoGame::TeamRegistry* registry = m_Registry;
    if (!registry)
        if (GameServices::MiniGame::BaseGame* game = GameServices::MiniGame::BaseGame::Current())
            registry = game->GetTeamRegistry();
    GameServices::Entities::Team* team = registry ? registry->GetTeam() : nullptr;
    return team ? team->m_Members : std::vector<BaseTeamMember*>();
}

void CompositionManager::SaveCursorLocks() {
    // Saves one entry per non-null active member, in team order.
    m_SavedCursorLocks.clear();
    for (BaseTeamMember* member : TeamMembers())
        if (member && member->m_Active)
            m_SavedCursorLocks.push_back(member->m_Locked);
}

void CompositionManager::LockSecondaryCursors() {
    const std::vector<BaseTeamMember*> members = TeamMembers();
    // Member 0 is always unlocked, even when inactive. Other active members are locked, and
    // inactive ones are left alone.
    for (size_t i = 0; i < members.size(); ++i) {
        BaseTeamMember* member = members[i];
        if (!member)
            continue;
        if (i == 0)
            member->SetLocked(false);
        else if (member->m_Active)
            member->SetLocked(true);
    }
}

void CompositionManager::RestoreCursorLocks() {
    // Pairs saved entries with active members by position and stops when the saved list runs out.
    size_t next = 0;
    for (BaseTeamMember* member : TeamMembers()) {
        if (!member || !member->m_Active)
            continue;
        if (next == m_SavedCursorLocks.size())
            break;
        member->SetLocked(m_SavedCursorLocks[next++] != 0);
    }
}

TString<char> CompositionManager::FormatScore(u32 score, bool asMoney) {
    if (!asMoney)
        return TString<char>::FromInt(static_cast<i32>(score));
    const TString<char> digits = TString<char>::FromUnsigned(score);
    TString<char> text = "$";
    const u32 length = digits.Length();
    for (u32 i = 0; i < length; ++i) {
        // A comma goes before each digit whose count of remaining digits is a multiple of 3. For
        // 1234567 (length 7), commas go at i = 1 and i = 4, giving "$1,234,567"; 0 gives "$0".
        if (i > 0 && (length - i) % 3 == 0)
            text += ",";
        // Appends one digit as a two-character C string.
        const char digit[2] = {digits[i], '\0'};
        text += digit;
    }
    return text;
}

void CompositionManager::SetPlayerInfo(const TString<char>& name, u32 score, bool asMoney) {
    // A label that was not found is skipped.
    if (m_PlayerNameLabel)
        ShowText(m_PlayerNameLabel, name);
    if (m_PlayerScoreLabel)
        ShowText(m_PlayerScoreLabel, FormatScore(score, asMoney));
}

void CompositionManager::OnResumeGame() {
    AudioManager::Instance().PlayButtonPress();
    // Restores the cursor locks and announces that the popup is hidden.
    RestoreCursorLocks();
    PopupVisibilityChanged.Fire(false);
    m_PopupState = kPopupNone;
}

void CompositionManager::OnReturnToMainMenu() {
    AudioManager::Instance().PlayButtonPress();
    // With the state set to the return prompt, the next toggle hides the prompt.
    m_PopupState = kPopupReturnPrompt;
    ShowPopup(kInGameReturnPrompt);
}

void CompositionManager::OnReturnConfirmed() {
    AudioManager::Instance().PlayButtonPress();
    m_PopupState = kPopupNone;
    // The popup state is cleared before ReturnToMainMenuConfirmed fires.
    RestoreCursorLocks();
    ReturnToMainMenuConfirmed.Fire();
}

void CompositionManager::OnReturnCancelled() {
    AudioManager::Instance().PlayButtonPress();
    // Shows the menu popup again and returns the state to the menu.
    m_PopupState = kPopupMenu;
    ShowPopup(kInGameMenu);
}

void CompositionManager::OnProfileDeleteConfirmed() {
    // No click sound plays here, unlike the other popup handlers.
    ProfileDeleteConfirmed.Fire();
}

void CompositionManager::OnPopupDismissed() {
    AudioManager::Instance().PlayButtonPress();
}

void CompositionManager::OnQuitConfirmed() {
    QuitConfirmed.Fire();
}

void CompositionManager::OnQuitCancelled() {
    AudioManager::Instance().PlayButtonPress();
    QuitCancelled.Fire();
}

}  // namespace GameShow
