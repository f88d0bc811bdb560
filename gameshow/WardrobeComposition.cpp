/*
 * Runs the wardrobe page: it looks up its widgets under the root panel, fills a twelve-slot grid
 * with the item names of the selected tab, and on a slot press dresses the avatar through
 * WardrobeManager. Tab and slot presses reach OnTabClick and OnSlotClick through PressDelegate
 * objects that are registered in Initialize and removed in Uninitialize. BuildItemList refills
 * m_ShownNames and m_WornNames, and TabNames, HasItem and OnItemPressed read them, so a press acts
 * on the list of the tab that was last built. OnDoneClick copies the avatar's look into the
 * current profile and asks CompositionManager for the page to return to.
 */
#include "gameshow/WardrobeComposition.h"

#include <cstdio>

#include "engine/core/AGLog.h"
#include "gameservices/entities/Character.h"
#include "gameservices/widget/Widget.h"
#include "gameshow/AwardsComposition.h"
#include "gameshow/CompositionManager.h"
#include "gameshow/GroupAwardsComposition.h"
#include "gameshow/MenuCharacter.h"
#include "gameshow/PageButtons.h"
#include "gameshow/PlayerProfileManager.h"
#include "gameshow/WardrobeManager.h"

namespace GameShow {

using GameServices::Entities::Character;
using GameServices::Widget::Panel;
using GameServices::Widget::Widget;
namespace KG = GameServices::KorvoGame;
namespace TypeIds = GameServices::Widget::TypeIds;

namespace {

// The try-on of each tab: its token (the avatar's try state) and action.
const struct {
    // Indexed by m_CurrentTab in TryOn. Tabs 0, 1 and 5 share the head try-on, tab 2 uses the top
    // one, and tabs 3 and 4 share the bottom one.
    u32 token;
    const char* action;
} kTryOns[WardrobeComposition::kTabCount] = {
    {1, MenuActions::kTryHead},   {1, MenuActions::kTryHead},   {2, MenuActions::kTryTop},
    {3, MenuActions::kTryBottom}, {3, MenuActions::kTryBottom}, {1, MenuActions::kTryHead},
};
// This is the anatomy part type the hair tab lists, both for the default parts and for the
// profile's unlocked parts.
constexpr u32 kHairStyle = 3;
constexpr u32 kEyewear = 3;

// A null widget is skipped, because Find returns null for every name it reports as missing.
void SetShown(Widget* widget, bool shown) {
    if (!widget)
        return;
    widget->SetVisible(shown);
    widget->Synchronize = false;
}

}  // namespace

// Tabs 0 and 1 map to part type 3, tab 2 to 0, tab 3 to 1 and tab 4 to 2. Tab 5 has no entry;
// BuildItemList and OnItemPressed branch on kExtraTab before any lookup, because operator[] would
// insert a 0 for it.
WardrobeComposition::WardrobeComposition() : m_TabPartType{{0, 3}, {1, 3}, {2, 0}, {3, 1}, {4, 2}} {
    // Each delegate carries its page and its index, so one PressDelegate type can serve every
    // button; isTab decides which handler Invoke calls.
    for (u32 k = 0; k < kTabCount; ++k) {
        m_TabDelegates[k].page = this;
        m_TabDelegates[k].index = i32(k);
        m_TabDelegates[k].isTab = true;
    }
    // Slot delegates keep isTab false, so Invoke routes them to OnSlotClick.
    for (u32 k = 0; k < kSlotCount; ++k) {
        m_SlotDelegates[k].page = this;
        m_SlotDelegates[k].index = i32(k);
    }
}

// Widgets hold pointers to the delegate members of this object, so they must be unregistered
// before the members are destroyed.
WardrobeComposition::~WardrobeComposition() {
    Uninitialize();
}

void WardrobeComposition::PressDelegate::Invoke() {
    if (isTab)
        page->OnTabClick(index);
    else
        page->OnSlotClick(index);
}

// This returns null both when there is no root and when the root is not a Panel, so Find then
// reports every name.
Panel* WardrobeComposition::RootAsPanel() const {
    return m_RootPanel && m_RootPanel->IsA(TypeIds::Panel) ? static_cast<Panel*>(m_RootPanel) : nullptr;
}

Widget* WardrobeComposition::Find(const char* name) const {
    Panel* root = RootAsPanel();
    Widget* widget = root ? Widget::FindChild(name, root) : nullptr;
    if (!widget)
        AGReport("can not find %s", name);
    return widget;
}

// FindRootPanel must come first, because Find searches only under the root it sets. The kWidgets
// indices run as tabs 0-5, slot buttons 6-17, "DoneButton" 18, bases 19-30 and thumbnails 31-42.
// For example, slot 3's thumbnail is kWidgets[6 + 24 + 1 + 3] = kWidgets[34] = "thumb3".
void WardrobeComposition::Initialize(Panel* screenPanel, const TString<char>& name) {
    FindRootPanel(screenPanel, name);
    for (u32 k = 0; k < kTabCount; ++k) {
        m_Tabs[k] = Find(kWidgets[k]);
        if (m_Tabs[k])
            m_Tabs[k]->AddEventDelegate(GameServices::Widget::kEventClick, &m_TabDelegates[k]);
    }
    SetButtonMarked(m_Tabs[size_t(m_CurrentTab)], true);
    for (u32 k = 0; k < kSlotCount; ++k) {
        m_Effects[k] = Find(kWidgets[kTabCount + k]);
        if (m_Effects[k])
            m_Effects[k]->AddEventDelegate(GameServices::Widget::kEventClick, &m_SlotDelegates[k]);
    }
    m_DoneButton = Find(kWidgets[kTabCount + kSlotCount]);
    if (m_DoneButton)
        m_DoneButton->AddEventDelegate(GameServices::Widget::kEventClick, &m_DoneDelegate);
    for (u32 k = 0; k < kSlotCount; ++k)
        m_Bases[k] = Find(kWidgets[kTabCount + kSlotCount + 1 + k]);
    for (u32 k = 0; k < kSlotCount; ++k)
        m_Thumbs[k] = Find(kWidgets[kTabCount + 2 * kSlotCount + 1 + k]);
    ShowItemGrid(true);
    OnScreenEnter();
}

// Every pointer is set to null after its delegate is removed, so a second call (the destructor
// after an explicit Uninitialize) finds nothing to remove.
void WardrobeComposition::Uninitialize() {
    CompositionBase::Uninitialize();
    for (u32 k = 0; k < kTabCount; ++k) {
        if (m_Tabs[k])
            m_Tabs[k]->RemoveEventDelegate(GameServices::Widget::kEventClick, &m_TabDelegates[k]);
        m_Tabs[k] = nullptr;
    }
    for (u32 k = 0; k < kSlotCount; ++k) {
        if (m_Effects[k])
            m_Effects[k]->RemoveEventDelegate(GameServices::Widget::kEventClick, &m_SlotDelegates[k]);
        m_Effects[k] = m_Thumbs[k] = m_Bases[k] = nullptr;
    }
    if (m_DoneButton)
        m_DoneButton->RemoveEventDelegate(GameServices::Widget::kEventClick, &m_DoneDelegate);
    m_DoneButton = nullptr;
}

// A hide only reaches the base class. A show restores the tag panel to its saved position, moves
// the wardrobe button to kParkedPosition on both axes and always restarts on tab 0.
void WardrobeComposition::OnActivate(bool show) {
    CompositionBase::OnActivate(show);
    if (!show)
        return;
    CompositionManager& manager = GetManager();
    if (Widget* tags = manager.m_TagPanel) {
        tags->SetPosition(manager.m_TagPanelPosition);
        tags->Synchronize = false;
    }
    if (Widget* wardrobe = manager.m_WardrobeButton) {
        wardrobe->SetPositionXY(kParkedPosition, kParkedPosition);
        wardrobe->Synchronize = false;
    }
    m_CurrentTab = 0;
    BuildItemList(0);
    for (u32 k = 0; k < kTabCount; ++k)
        SetButtonMarked(m_Tabs[k], k == 0);
}

// An out-of-range tab is reported and changes nothing. The current tab is marked again even when
// it is pressed a second time, so it stays highlighted.
void WardrobeComposition::SelectTab(i32 tab) {
    if (tab < 0 || tab >= i32(kTabCount)) {
        AGReport("There is no wardrobe tab %d", tab);
        return;
    }
    if (tab != m_CurrentTab) {
        SetButtonMarked(m_Tabs[size_t(m_CurrentTab)], false);
        m_CurrentTab = tab;
        BuildItemList(tab);
        for (Widget* effect : m_Effects)
            SetButtonMarked(effect, false);
        m_SelectedSlot = -1;
    }
    SetButtonMarked(m_Tabs[size_t(m_CurrentTab)], true);
}

// Returns null when there is no current slot. BuildItemList instead falls back to slot 0, so the
// list can be shown while OnDoneClick keeps nothing.
PlayerProfile* WardrobeComposition::CurrentProfile() {
    PlayerProfileManager& profiles = *PlayerProfileManager::Instance();
    const i32 slot = profiles.GetCurrentSlot();
    return slot == -1 ? nullptr : profiles.GetSlot(slot);
}

// Nothing is rebuilt while the root is hidden or missing, and the previous lists and selection
// then stay in place.
void WardrobeComposition::BuildItemList(i32 tab) {
    if (!m_RootPanel || !m_RootPanel->Visible || tab < 0 || tab >= i32(kTabCount))
        return;
    PlayerProfileManager& profiles = *PlayerProfileManager::Instance();
    Character* avatar = profiles.FindAvatarCharacter(profiles.GetAvatarName());
    const KG::Appearance* look = avatar ? avatar->VolatileDatas.GetAppearance() : nullptr;
    if (!look) {
        AGReport("No Appearance defined for this character");
        return;
    }
    // The gender picks between the male and female lists, and also picks the no-glasses entry
    // below.
    const bool isMale = look->Assembly.Gender == KG::CharacterAssembly::kMale;
    const Settings* settings = profiles.GetSettings();
    // The lists are read for slot 0 while there is no current slot.
    const i32 slot = settings && settings->CurrentSavedGame != -1 ? settings->CurrentSavedGame : 0;
    const PlayerProfile* profile = profiles.GetSlot(slot);
    const TString<char> assemblyName = profile ? profile->AvatarDescription.CharacterAssemblyName : TString<char>();
    m_DefaultNames.clear();
    m_ShownNames.clear();
    m_WornNames.clear();
    WardrobeManager& wardrobe = *WardrobeManager::Instance();
    std::vector<TString<char>> unlocked;
    ShowItemGrid(true);
    // On the hair tab m_WornNames stays empty after the clear, which is why TabNames reads
    // m_ShownNames for this tab.
    if (tab == kHairTab) {
        wardrobe.GetDefaultAnatomyPartNames(isMale, assemblyName, kHairStyle, m_DefaultNames);
        m_ShownNames = m_DefaultNames;
        profiles.GetUnlockedAnatomyPartNames(kHairStyle, slot, unlocked);
        m_ShownNames.insert(m_ShownNames.end(), unlocked.begin(), unlocked.end());
    } else if (tab == kExtraTab) {
        wardrobe.GetExtraOutfitPartNames(isMale, m_ShownNames);
        m_WornNames = m_ShownNames;
    } else {
        const u32 type = u32(m_TabPartType[tab]);
        wardrobe.GetDefaultOutfitPartNames(isMale, assemblyName, type, m_DefaultNames);
        m_ShownNames = m_DefaultNames;
        // The glasses tab puts the no-glasses choice first. For example, 2 defaults and 1 unlocked
        // part give [no eyewear, d1, d2, u1], which fills 4 slots and hides 8.
        if (tab == kGlassesTab)
            m_ShownNames.insert(m_ShownNames.begin(), kNoEyewearNames[isMale ? 0 : 1]);
        profiles.GetUnlockedOutfitPartNames(type, slot, unlocked);
        m_ShownNames.insert(m_ShownNames.end(), unlocked.begin(), unlocked.end());
        m_WornNames = m_ShownNames;
    }
    FillThumbnails();
}

// Slot k is in use when k < m_ShownNames.size(), and names past the twelfth get no slot.
// Thumbnails are always shown, so with 5 names, slots 5-11 show kEmptySlotPicture without a usable
// button.
void WardrobeComposition::FillThumbnails() {
    m_SelectedSlot = -1;
    for (u32 k = 0; k < kSlotCount; ++k) {
        Widget* effect = m_Effects[k];
        SetButtonMarked(effect, false);
        const bool used = k < m_ShownNames.size();
        SetButtonUsable(effect, used);
        SetShown(effect, used);
        ShowWidgetPicture(m_Thumbs[k], used ? AwardsComposition::GetThumbnailName(m_ShownNames[k])
                                            : TString<char>(kEmptySlotPicture));
        SetShown(m_Thumbs[k], true);
    }
}

void WardrobeComposition::ShowItemGrid(bool visible) {
    for (u32 k = 0; k < kSlotCount; ++k) {
        SetShown(m_Bases[k], visible);
        SetShown(m_Thumbs[k], visible);
        SetShown(m_Effects[k], visible);
    }
}

const std::vector<TString<char>>& WardrobeComposition::TabNames() const {
    return m_CurrentTab == kHairTab ? m_ShownNames : m_WornNames;
}

// Slot 4 with 3 names gives false, as does any slot outside 0..11.
bool WardrobeComposition::HasItem(i32 slot) const {
    return slot >= 0 && slot < i32(kSlotCount) && size_t(slot) < TabNames().size();
}

void WardrobeComposition::OnItemPressed(i32 slot) {
    // Slots past the list are hidden; a press there has no item to put on.
    if (!HasItem(slot))
        return;
    const std::vector<TString<char>>& names = TabNames();
    // Pressing the selected slot again only marks it once more; the item is not put on again.
    if (slot == m_SelectedSlot) {
        SetButtonMarked(m_Effects[size_t(slot)], true);
        return;
    }
    // Only the slots within the list are unmarked, since the rest are hidden.
    for (size_t k = 0; k < kSlotCount && k < names.size(); ++k)
        if (i32(k) != slot)
            SetButtonMarked(m_Effects[k], false);
    // The selection and the mark below are set even when the avatar is missing and nothing gets
    // dressed.
    m_SelectedSlot = slot;
    Character* avatar = PlayerProfileManager::Instance()->FindAvatarCharacter(PlayerProfileManager::kAvatarName);
    if (!avatar) {
        AGReport("can not find %s to dress", PlayerProfileManager::kAvatarName);
    } else {
        WardrobeManager& wardrobe = *WardrobeManager::Instance();
        const TString<char> item = WardrobeManager::CutExtension(names[size_t(slot)]);
        // The hair tab puts on an anatomy part. The extra tab passes the listed name as it is,
        // with type 0, and lets WardrobeManager find the real type. The other tabs pass the cut
        // name with their mapped part type.
        if (m_CurrentTab == kHairTab)
            wardrobe.PutOnAnatomyPart(avatar, item);
        else if (m_CurrentTab == kExtraTab)
            wardrobe.PutOnOutfitPart(avatar, m_ShownNames[size_t(slot)], 0);
        else
            wardrobe.PutOnOutfitPart(avatar, item, u32(m_TabPartType[m_CurrentTab]));
        TryOn(*avatar);
    }
    SetButtonMarked(m_Effects[size_t(slot)], true);
}

// Only a MenuCharacter has the behavior that plays a try-on. The flags are cleared only when
// RequestTry accepts the request.
void WardrobeComposition::TryOn(Character& avatar) const {
    if (!avatar.IsA(MenuCharacter::kTypeId))
        return;
    BehaviorCharacter& behavior = static_cast<MenuCharacter&>(avatar).GetBehaviorCharacter();
    const auto& tryOn = kTryOns[size_t(m_CurrentTab)];
    if (behavior.RequestTry(tryOn.token, tryOn.action)) {
        behavior.breakQueued = false;
        avatar.Synchronize = false;
    }
}

void WardrobeComposition::OnTabClick(i32 tab) {
    if (!AcceptsInput())
        return;
    PlayButtonSound();
    SelectTab(tab);
}

// The HasItem check comes before the sound, so a press on an empty slot stays silent.
void WardrobeComposition::OnSlotClick(i32 slot) {
    if (!AcceptsInput() || !HasItem(slot))
        return;
    PlayButtonSound();
    OnItemPressed(slot);
}

// The return to the previous page happens whether or not the look was kept.
void WardrobeComposition::OnDoneClick() {
    if (!AcceptsInput())
        return;
    PlayButtonSound();
    PlayerProfileManager& profiles = *PlayerProfileManager::Instance();
    PlayerProfile* profile = CurrentProfile();
    Character* avatar = profiles.FindAvatarCharacter(PlayerProfileManager::kAvatarName);
    const KG::Appearance* look = avatar ? avatar->VolatileDatas.GetAppearance() : nullptr;
    if (!profile) {
        // No slot may take the look: slot -1 is no profile, not slot 0.
        AGReport("Wardrobe: no current profile, the look is not kept");
    } else if (!look) {
        AGReport("Wardrobe: %s has no look to keep", PlayerProfileManager::kAvatarName);
    } else {
        profile->Appearance = *look;
        profile->AvatarDescription.Describe(*look);
        profiles.WriteSavedGame();
    }
    CompositionManager& manager = GetManager();
    // An empty m_ReturnComposition falls back to the main menu.
    const TString<char> back = manager.m_ReturnComposition.IsEmpty() ? TString<char>(CompositionManager::kMainMenu)
                                                                     : manager.m_ReturnComposition;
    manager.SetNextComposition(this, back);
}

}  // namespace GameShow
