/*
 * Lets the player pick two, three or four players. Initialize hooks click delegates on the count,
 * wardrobe and back buttons and binds the waiting popup's back button. A count click sets the
 * device range, and TryStart checks the required devices, showing the waiting popup and listening
 * to device events while any is missing. Each event retries; once all devices are connected, the
 * range is fixed at the count, the profiles learn the count and the next page follows.
 * Uninitialize unhooks everything.
 */
#include "gameshow/NumberOfPlayerComposition.h"

#include "engine/core/AGLog.h"
#include "gameservices/entities/Character.h"
#include "gameservices/game/DeviceManager.h"
#include "gameservices/game/TeamActionManager.h"
#include "gameservices/widget/ScreenManager.h"
#include "gameservices/widget/Widget.h"
#include "gameshow/CompositionManager.h"
#include "gameshow/PlayerProfileManager.h"

namespace GameShow {

using GameServices::KorvoGame::DeviceManager;
using GameServices::KorvoGame::TeamActionManager;
using GameServices::Widget::kEventClick;
using GameServices::Widget::Panel;
using GameServices::Widget::Widget;

NumberOfPlayerComposition::~NumberOfPlayerComposition() {
    NumberOfPlayerComposition::Uninitialize();
}

GameServices::Widget::ScreenManager& NumberOfPlayerComposition::Screens() const {
    return m_Screens ? *m_Screens : GameServices::Widget::ScreenManager::Instance();
}

void NumberOfPlayerComposition::Initialize(Panel* screenPanel, const TString<char>& name) {
    FindRootPanel(screenPanel, name);
    // Only a Panel root is searched; otherwise every button is reported missing.
    Panel* root = m_RootPanel && m_RootPanel->IsA(GameServices::Widget::TypeIds::Panel)
                      ? static_cast<Panel*>(m_RootPanel)
                      : nullptr;
    const struct {
        const char* name;
        const char* reportName;
        Widget** widget;
        IDelegate* delegate;
    } buttons[] = {
        {kWidgets[0], kWidgets[0], &m_TwoButton, &m_TwoDelegate},
        {kWidgets[1], kWidgets[1], &m_ThreeButton, &m_ThreeDelegate},
        {kWidgets[2], kWidgets[2], &m_FourButton, &m_FourDelegate},
        {CompositionManager::kSharedWidgets[2], "Wardrobe Button", &m_WardrobeButton, &m_WardrobeDelegate},
        {kWidgets[3], "Back Button", &m_BackButton, &m_BackDelegate},
    };
    for (const auto& button : buttons) {
        *button.widget = root ? Widget::FindChild(button.name, root) : nullptr;
        if (*button.widget)
            (*button.widget)->AddEventDelegate(kEventClick, button.delegate);
        else
            AGReport("can not find %s", button.reportName);
    }
    // The callback is set whether or not the popup exists; m_PopupBound lets Uninitialize clear it
    // only for a popup that was found.
    Screens().SetPopupButtonCallback(kWaitPopup, kWaitBackButton, &m_WaitingBackDelegate);
    m_PopupBound = Screens().FindPopup(kWaitPopup) != nullptr;
    OnScreenEnter();
}

// Found buttons are unhooked and every pointer nulled, and waiting ends through SetWaiting, so a
// second call, such as the destructor's after an explicit one, repeats none of this unhooking.
void NumberOfPlayerComposition::Uninitialize() {
    CompositionBase::Uninitialize();
    const std::pair<Widget**, IDelegate*> buttons[] = {{&m_TwoButton, &m_TwoDelegate},
                                                       {&m_ThreeButton, &m_ThreeDelegate},
                                                       {&m_FourButton, &m_FourDelegate},
                                                       {&m_WardrobeButton, &m_WardrobeDelegate},
                                                       {&m_BackButton, &m_BackDelegate}};
    for (const auto& [widget, delegate] : buttons) {
        if (*widget)
            (*widget)->RemoveEventDelegate(kEventClick, delegate);
        *widget = nullptr;
    }
    if (m_PopupBound)
        Screens().ClearPopupButtonCallback(kWaitPopup, kWaitBackButton);
    m_PopupBound = false;
    SetWaiting(false);
}

void NumberOfPlayerComposition::OnActivate(bool show) {
    OnActivateWithProfileBar(show);
}

void NumberOfPlayerComposition::OnTwoPlayersClick() {
    ChooseCount(2);
}

void NumberOfPlayerComposition::OnThreePlayersClick() {
    ChooseCount(3);
}

void NumberOfPlayerComposition::OnFourPlayersClick() {
    ChooseCount(4);
}

// Count 3 sets the range to 1..3, then TryStart checks devices 1 and 2; device 0 is never checked.
void NumberOfPlayerComposition::ChooseCount(i32 count) {
    if (!AcceptsInput())
        return;
    PlayButtonSound();
    m_FirstRequiredDevice = 1;
    m_PlayerCount = count;
    if (DeviceManager* devices = DeviceManager::Get())
        devices->SetDeviceRange(1, u32(count));
    TryStart();
}

void NumberOfPlayerComposition::TryStart() {
    DeviceManager* devices = DeviceManager::Get();
    if (!devices) {
        AGReport("There is no device manager to count the players' devices");
        return;
    }
    // The first unconnected device shows the popup and ends the attempt; nothing of the count is
    // committed yet.
    for (i32 device = m_FirstRequiredDevice; device < m_PlayerCount; ++device) {
        if (!devices->IsConnected(device)) {
            SetWaiting(true);
            Screens().ShowPopup(kWaitPopup);
            return;
        }
    }
    SetWaiting(false);
    // With every device present, the range narrows to exactly the count, for example 3..3.
    devices->SetDeviceRange(u32(m_PlayerCount), u32(m_PlayerCount));
    PlayerProfileManager* profiles = PlayerProfileManager::Instance();
    profiles->SetPlayerCount(u32(m_PlayerCount));
    if (GameServices::Entities::Character* avatar = profiles->FindAvatarCharacter(profiles->GetAvatarName())) {
        avatar->SetVisible(false);
        avatar->Synchronize = false;
    }
    GetManager().SetNextComposition(this, kNextPage);
}

// Only a change acts, so the two events are never subscribed twice, nor removed without having
// been added.
void NumberOfPlayerComposition::SetWaiting(bool waiting) {
    if (waiting == m_Waiting)
        return;
    m_Waiting = waiting;
    if (waiting) {
        TeamActionManager::GetFreeDeviceConnectedEvent().AddDelegate(&m_DeviceDelegate);
        TeamActionManager::GetMemberDeviceLostEvent().AddDelegate(&m_MemberDelegate);
    } else {
        TeamActionManager::GetFreeDeviceConnectedEvent().RemoveDelegate(&m_DeviceDelegate);
        TeamActionManager::GetMemberDeviceLostEvent().RemoveDelegate(&m_MemberDelegate);
    }
}

// While waiting, any new device triggers a retry; the popup is hidden first, and TryStart shows it
// again if a device is still missing.
void NumberOfPlayerComposition::OnDeviceChanged(GameServices::Bridge::DeviceInfos& /*infos*/) {
    if (!m_Waiting)
        return;
    Screens().HidePopup(kWaitPopup);
    TryStart();
}

// The same retry as OnDeviceChanged, for a member that lost its device during the wait.
void NumberOfPlayerComposition::OnMemberRemoved(GameServices::Entities::BaseTeamMember* /*member*/) {
    if (!m_Waiting)
        return;
    Screens().HidePopup(kWaitPopup);
    TryStart();
}

// Returns the range to m_FirstRequiredDevice alone, that is 1..1, the single device the menu uses.
void NumberOfPlayerComposition::OnWaitingBack() {
    // Only the wait this page started: the popup may have been shown by someone else.
    if (!m_Waiting)
        return;
    SetWaiting(false);
    if (DeviceManager* devices = DeviceManager::Get())
        devices->SetDeviceRange(u32(m_FirstRequiredDevice), u32(m_FirstRequiredDevice));
}

// Records this page as the one to return to before switching to the wardrobe.
void NumberOfPlayerComposition::OnWardrobeClick() {
    if (!AcceptsInput())
        return;
    PlayButtonSound();
    GetManager().m_ReturnComposition = kName;
    GetManager().SetNextComposition(this, CompositionManager::kWardrobe);
}

}  // namespace GameShow
