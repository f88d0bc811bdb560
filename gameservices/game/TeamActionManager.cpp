/*
 * Routes device actions to team-action listeners, keyed by the CRC32 of the lower-cased action
 * name, and tracks which team member holds each device slot. One delegate, m_OnDeviceAction, is
 * subscribed to the action manager for each distinct listened name and to the device system's
 * typed-character event, so both sources feed OnDeviceAction and then Dispatch. Device disconnect,
 * missing and found events drive the member notifications and the controller popup. The
 * constructor makes this object the instance and subscribes to events; the destructor removes
 * every subscription it added.
 */
#include "gameservices/game/TeamActionManager.h"

#include <algorithm>

#include "engine/core/AGLog.h"
#include "engine/core/Crc32Hash.h"
#include "gameservices/bridge/LocalizationTables.h"
#include "gameservices/entities/Team.h"
#include "gameservices/game/IPopupService.h"

namespace GameServices::KorvoGame {

using Bridge::DeviceInfos;
using Entities::BaseTeamMember;

namespace {

// Typed characters: raised by the device system's typed-character event, bound to no action.
constexpr const char* kSoftKey = "softkey";

TString<char> LowerCase(const TString<char>& text) {
    TString<char> lower(text);
    lower.ToLower();
    return lower;
}

}  // namespace

TeamActionManager::TeamActionManager(ActionManager& actions, DeviceManager& devices)
    : m_Actions(actions), m_Devices(devices) {
    m_Devices.GetDeviceDisconnectedEvent().AddDelegate(&m_OnDeviceDisconnected);
    m_Devices.GetDeviceMissingEvent().AddDelegate(&m_OnDeviceMissing);
    m_Devices.GetDeviceFoundEvent().AddDelegate(&m_OnDeviceFound);
    // The device system may be absent. In that case no typed characters arrive, and the destructor
    // skips that removal.
    m_DeviceSystem = Bridge::IDeviceSystem::Get();
    if (m_DeviceSystem)
        m_DeviceSystem->GetTypedCharacterEvent().AddDelegate(&m_OnDeviceAction);
    // Makes this the object that Get returns. The destructor clears it only if it is still this
    // object.
    SetInstance(this);
}

TeamActionManager::~TeamActionManager() {
    // Every name still listened to is released from the action manager, except the soft key, which
    // was never bound to an action.
    for (const auto& [key, listeners] : m_Listeners)
        if (listeners.m_Name != kSoftKey)
            m_Actions.UnlistenAction(listeners.m_Name, &m_OnDeviceAction);
    if (m_DeviceSystem)
        m_DeviceSystem->GetTypedCharacterEvent().RemoveDelegate(&m_OnDeviceAction);
    m_Devices.GetDeviceDisconnectedEvent().RemoveDelegate(&m_OnDeviceDisconnected);
    m_Devices.GetDeviceMissingEvent().RemoveDelegate(&m_OnDeviceMissing);
    m_Devices.GetDeviceFoundEvent().RemoveDelegate(&m_OnDeviceFound);
    if (Get() == this)
        SetInstance(nullptr);
}

void TeamActionManager::ListenTeamAction(TeamActionListener* listener, const TString<char>& name) {
    if (!listener)
        return;
    // Names match case-insensitively, so "Jump" and "jump" hash to the same key and share one
    // entry.
    const TString<char> lower = LowerCase(name);
    const u32 key = Crc32Hash(lower.c_str());
    auto it = m_Listeners.find(key);
    // Only the first listener of a name subscribes the shared delegate, so the action manager sees
    // each name once.
    if (it == m_Listeners.end()) {
        it = m_Listeners.emplace(key, Listeners{lower, {}}).first;
        if (lower != kSoftKey)
            m_Actions.ListenAction(lower, &m_OnDeviceAction);
    }
    // Duplicates are kept: a listener added twice is invoked twice per action and needs two
    // unlistens to be removed.
    it->second.m_Delegates.push_back(listener);
}

void TeamActionManager::UnlistenTeamAction(TeamActionListener* listener, const TString<char>& name) {
    const TString<char> lower = LowerCase(name);
    auto it = m_Listeners.find(Crc32Hash(lower.c_str()));
    if (it == m_Listeners.end())
        return;
    std::vector<TeamActionListener*>& delegates = it->second.m_Delegates;
    auto found = std::find(delegates.begin(), delegates.end(), listener);
    if (found == delegates.end())
        return;
    delegates.erase(found);
    // When the last listener of a name is gone, the entry and its action subscription are removed,
    // undoing ListenTeamAction.
    if (delegates.empty()) {
        m_Listeners.erase(it);
        if (lower != kSoftKey)
            m_Actions.UnlistenAction(lower, &m_OnDeviceAction);
    }
}

bool TeamActionManager::IsRegistered(u32 key, TeamActionListener* listener) const {
    auto it = m_Listeners.find(key);
    if (it == m_Listeners.end())
        return false;
    const auto& delegates = it->second.m_Delegates;
    return std::find(delegates.begin(), delegates.end(), listener) != delegates.end();
}

void TeamActionManager::Dispatch(u32 key, const TString<char>& name, TeamActionData& data) {
    auto it = m_Listeners.find(key);
    if (it == m_Listeners.end() || it->second.m_Delegates.empty()) {
        AGReport("TeamActionManager - Can not find the action: %s", name.c_str());
        return;
    }
    // Iterates over a copy so that listeners can listen or unlisten during Invoke. IsRegistered
    // skips any listener removed by an earlier one in the same dispatch.
    const std::vector<TeamActionListener*> delegates = it->second.m_Delegates;
    for (TeamActionListener* listener : delegates)
        if (IsRegistered(key, listener))
            listener->Invoke(&data);
}

// A negative id means no device and fails quietly. An id at or past kMemberSlots is reported.
bool TeamActionManager::SlotOf(i32 deviceId, u32& slot) const {
    if (deviceId < 0)
        return false;
    if (u32(deviceId) >= kMemberSlots) {
        AGReport("Invalid device Id");
        return false;
    }
    slot = u32(deviceId);
    return true;
}

void TeamActionManager::OnDeviceAction(Bridge::sActionData* data) {
    // Actions are handled only while enabled and only from a real device id.
    if (!m_Enabled || !data || data->m_DeviceId < 0)
        return;
    const TString<char> lower = LowerCase(data->m_ActionName);
    const bool typed = lower == kSoftKey;
    const u32 key = Crc32Hash(lower.c_str());
    auto it = m_Listeners.find(key);
    if (it == m_Listeners.end() || it->second.m_Delegates.empty()) {
        // Characters are typed whether or not a soft keyboard listens.
        if (!typed)
            AGReport("TeamActionManager - Can not find the action: %s", lower.c_str());
        return;
    }
    u32 slot = 0;
    // Actions from a slot that holds no member are dropped.
    if (!SlotOf(data->m_DeviceId, slot) || !m_Members[slot])
        return;
    // A typed character's word is its character code.
    const uintptr_t word = typed ? uintptr_t(u32(data->m_KeyCode)) : 0;
    TeamActionData teamData(data, word, m_Members[slot]);
    Dispatch(key, lower, teamData);
}

void TeamActionManager::SimulateTeamAction(TeamActionData* data, const TString<char>& name) {
    if (!m_Enabled)
        return;
    if (!data || !data->m_Member) {
        AGReport("SimulateTeamAction needs a member: %s", name.c_str());
        return;
    }
    const TString<char> lower = LowerCase(name);
    // Unlike OnDeviceAction, this skips the device-slot check and dispatches with the given member
    // and word as they are.
    TeamActionData teamData(data->m_ActionData, data->m_Word, data->m_Member);
    Dispatch(Crc32Hash(lower.c_str()), lower, teamData);
}

void TeamActionManager::DisconnectMember(BaseTeamMember* member) {
    if (!member)
        return;
    // Frees the first slot that holds this member and marks the member as having no device. A
    // member found in no slot is only reported.
    for (BaseTeamMember*& slot : m_Members) {
        if (slot == member) {
            slot = nullptr;
            member->m_DeviceId = -1;
            return;
        }
    }
    AGReport("This Member is not connected!%s", member->m_Name.c_str());
}

void TeamActionManager::SetMember(i32 deviceId, BaseTeamMember* member) {
    u32 slot = 0;
    // An invalid id leaves every slot unchanged, and a null member empties the slot.
    if (SlotOf(deviceId, slot))
        m_Members[slot] = member;
}

BaseTeamMember* TeamActionManager::GetMember(i32 deviceId) const {
    if (deviceId < 0 || u32(deviceId) >= kMemberSlots)
        return nullptr;
    // An out-of-range id gives null without a report, unlike SlotOf.
    return m_Members[deviceId];
}

void TeamActionManager::OnDeviceConnected(DeviceInfos& infos) {
    u32 slot = 0;
    if (!SlotOf(infos.m_DeviceId, slot))
        return;
    // An occupied slot means that member's device has come back. A free slot is offered to others
    // through s_FreeDeviceConnected.
    if (m_Members[slot])
        s_MemberDeviceReconnected.Fire(infos);
    else
        s_FreeDeviceConnected.Fire(infos);
}

void TeamActionManager::OnDeviceDisconnected(DeviceInfos& infos) {
    u32 slot = 0;
    if (SlotOf(infos.m_DeviceId, slot) && m_Members[slot])
        s_MemberDeviceLost.Fire(m_Members[slot]);
}

void TeamActionManager::OnDeviceMissing(DeviceInfos&) {
    // m_PopupShown keeps further missing devices from reopening the popup until OnDeviceFound
    // clears it. If ShowPopup returns null, the flag stays false, so the next missing device tries
    // again.
    if (m_PopupShown)
        return;
    if (!m_Popups) {
        AGReport("No popup service to show %s", kControllerPopup);
        return;
    }
    IPopup* popup = m_Popups->ShowPopup(kControllerPopup);
    if (!popup)
        return;
    popup->SetDisplayValue(1000);
    popup->SetMessageText(
        kControllerMessage,
        Bridge::GetLocalizedTextOr(kControllerTextId, "[PlaceHolder]Press the A button to connect the Wii Remote."));
    m_PopupShown = true;
}

void TeamActionManager::OnDeviceFound(DeviceInfos&) {
    // Fires the closed event with an empty name and hides the popup even if none was shown.
    // Clearing the flag lets the next missing device show the popup again.
    m_PopupClosedEvent.Fire(TString<char>());
    if (m_Popups)
        m_Popups->HidePopup(kControllerPopup);
    m_PopupShown = false;
}

}  // namespace GameServices::KorvoGame
