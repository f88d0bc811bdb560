/*
 * Turns the team action manager's "Moves" and "Click" actions into per-widget enter, leave, move,
 * press, click and value-changed events. WidgetBehavior registers two delegates with the manager
 * and keeps hover and button flags per player slot, chosen by a member's device id. It runs a
 * small state machine (idle, hovered, pressed, left) whose transitions call virtual on* hooks, and
 * those hooks fire the matching event list. Subclasses override HandleMove and the hooks to set
 * m_VisualState and ask the renderer to redraw through RefreshLook. Listening has to be running
 * before any action arrives: the constructor or AddEventDelegate starts it, and the destructor
 * stops it.
 */
#include "gameservices/widget/WidgetBehavior.h"

#include <algorithm>
#include <cmath>

#include "engine/core/AGLog.h"
#include "gameservices/entities/Team.h"
#include "gameservices/widget/RenderingSystemWidget.h"
#include "gameservices/widget/Widget.h"
#include "gameservices/widget/WidgetClasses.h"

namespace GameServices::Widget {

using Entities::BaseTeamMember;
using KorvoGame::TeamActionData;
using KorvoGame::TeamActionManager;

namespace {

// Window pixels per layout pixel of a drawn extent; 1 for a widget without a layout size.
f32 DrawnScale(f32 drawn, f32 layout) {
    const f32 scale = layout != 0.0f ? drawn / layout : 1.0f;
    // Also catches a NaN or infinite drawn extent; for example, a drawn width of 300 over a layout
    // width of 150 gives 2.
    return std::isfinite(scale) ? scale : 1.0f;
}

}  // namespace

// With listen false, nothing is registered until StartListening runs, which AddEventDelegate does
// on the first subscription.
WidgetBehavior::WidgetBehavior(const TString<char>& name, Widget* widget, bool listen) : m_Widget(widget) {
    m_Name = name;
    if (listen)
        StartListening();
}

WidgetBehavior::~WidgetBehavior() {
    // Unregisters the delegates so the manager does not keep addresses into a destroyed behavior.
    StopListening();
}

void WidgetBehavior::StartListening() {
    // A second call returns at once, so each delegate is registered with the manager only once.
    if (m_Listening)
        return;
    TeamActionManager* teams = TeamActionManager::Get();
    // Without a manager the behavior stays not listening, and a later StartListening call tries
    // again.
    if (!teams)
        return;
    teams->ListenTeamAction(&m_MovesDelegate, "Moves");
    teams->ListenTeamAction(&m_ClickDelegate, "Click");
    // The manager that received the registration is kept so StopListening can check that it is
    // still the current one.
    m_Teams = teams;
    m_Listening = 1;
}

void WidgetBehavior::StopListening() {
    if (!m_Listening)
        return;
    // A manager that has gone took its listeners with it.
    if (m_Teams && m_Teams == TeamActionManager::Get()) {
        m_Teams->UnlistenTeamAction(&m_MovesDelegate, "Moves");
        m_Teams->UnlistenTeamAction(&m_ClickDelegate, "Click");
    }
    // The state is cleared even when unregistration was skipped, so a later StartListening
    // registers afresh.
    m_Teams = nullptr;
    m_Listening = 0;
}

void WidgetBehavior::AddEventDelegate(u32 kind, IDelegate* delegate) {
    // Kinds above kEventPress are ignored without a report, and listening is not started for them.
    if (kind > kEventPress)
        return;
    // Subscribing is enough to make a behavior built with listen false receive actions.
    StartListening();
    m_Events[kind].AddDelegate(delegate);
}

void WidgetBehavior::RemoveEventDelegate(u32 kind, IDelegate* delegate) {
    if (kind > kEventPress)
        return;
    // Removing the last delegate does not stop listening.
    m_Events[kind].RemoveDelegate(delegate);
}

void WidgetBehavior::Reset() {
    // A behavior that is hovered or pressed fires its leave event first; onLeave sets kLeft, and
    // the next line forces kIdle.
    if (m_State == kHovered || m_State == kPressed)
        onLeave();
    m_State = kIdle;
    m_LastMember = nullptr;
    std::fill(std::begin(m_Buttons), std::end(m_Buttons), u8{0});
    m_PressedOver = 0;
}

void WidgetBehavior::onEnter() {
    m_Events[kEventEnter].Fire();
}

void WidgetBehavior::onLeave() {
    // Sets kLeft, not kIdle. HandleMove can enter again from kLeft because its enter test excludes
    // only hovered and pressed.
    m_State = kLeft;
    std::fill(std::begin(m_Buttons), std::end(m_Buttons), u8{0});
    m_PressedOver = 0;
    m_Events[kEventLeave].Fire();
}

void WidgetBehavior::onPress(bool down) {
    // A button going down fires the press list, and a release fires the click list.
    m_Events[down ? kEventPress : kEventClick].Fire();
}

// The base ignores the coordinates; subclasses read positions in HandleMove instead.
void WidgetBehavior::onMove(i32, i32) {
    m_Events[kEventMove].Fire();
}

void WidgetBehavior::onValueChanged() {
    m_Events[kEventValueChanged].Fire();
}

bool WidgetBehavior::IsInteractable() const {
    // Input reaches the widget only when it exists, is visible, is enabled, is not input-locked
    // and is opaque for input.
    return m_Widget && m_Widget->Visible && m_Widget->m_Enabled && !m_Widget->m_InputLocked &&
           m_Widget->IsOpaqueForInput();
}

bool WidgetBehavior::AnyHover() const {
    for (u32 i = 0; i < kPlayerSlots; ++i)
        if (m_Hover[i])
            return true;
    return false;
}

bool WidgetBehavior::SlotOf(const BaseTeamMember* member, u32& slot) {
    // A device id is accepted only in the range 0 to kPlayerSlots-1, and that id is used as the
    // slot index.
    if (!member || member->m_DeviceId < 0 || member->m_DeviceId >= static_cast<i32>(kPlayerSlots))
        return false;
    slot = static_cast<u32>(member->m_DeviceId);
    return true;
}

bool WidgetBehavior::IsInactive(const BaseTeamMember* member) {
    // A null member counts as active.
    return member && !member->m_Active;
}

void WidgetBehavior::RefreshLook() {
    // Lets the renderer update the widget's look from the behavior state; without a widget nothing
    // happens.
    if (m_Widget)
        RenderingSystemWidget::UpdateBehaviorState(*m_Widget);
}

void WidgetBehavior::StoreAction(const TeamActionData& data) {
    // The payload is copied into member storage so that m_LastAction points at the copy, which
    // outlives the incoming action. Without a payload the previous copy is kept, but the word and
    // member are still replaced.
    if (data.m_ActionData)
        m_LastActionData = *data.m_ActionData;
    m_LastAction = TeamActionData(&m_LastActionData, data.m_Word, data.m_Member);
}

void WidgetBehavior::onMovesAction(TeamActionData* data) {
    u32 slot = 0;
    if (!data || !data->m_ActionData || !m_Widget || !SlotOf(data->m_Member, slot))
        return;
    StoreAction(*data);
    const Bridge::sActionData& action = *data->m_ActionData;
    // A mismatch is only reported; the move is still handled.
    if (action.m_DeviceId != data->m_Member->m_DeviceId)
        AGReport("device id de-synchronization!");
    HandleMove(action.m_X, action.m_Y, data->m_Member, action.m_PointerVisible);
}

void WidgetBehavior::HandleMove(f32 x, f32 y, BaseTeamMember* member, bool pointerActive) {
    u32 slot = 0;
    if (!m_Widget || !SlotOf(member, slot))
        return;
    HitRectangle place = m_Widget->WindowHit();
    const bool hit = Widget::HitTest(place, AGVec2{x, y});
    // A slot hovers only while its pointer is visible, its member is active and the point is
    // inside the widget's window rectangle.
    m_Hover[slot] = (pointerActive && !IsInactive(member) && hit) ? 1 : 0;
    // The leave fires only when no slot hovers, so one player moving off does not end another
    // player's hover. m_LastMember names the member whose move ended it.
    if (!AnyHover()) {
        if (m_State == kHovered || m_State == kPressed) {
            m_LastMember = member;
            onLeave();
        }
        return;
    }
    // A widget that is not interactable still tracks hover flags but gets no enter or move events.
    if (!IsInteractable())
        return;
    // A slot whose button is held does not cause an enter, so dragging onto the widget with a
    // pressed button does not hover it.
    if (!m_Buttons[slot] && m_Hover[slot] && m_State != kPressed && m_State != kHovered) {
        m_State = kHovered;
        m_LastMember = member;
        onEnter();
    }
    // The coordinates are truncated toward zero, so a move event fires only when the whole-pixel
    // position changes; a move from 10.2 to 10.7 fires nothing. Any hovering slot's move counts,
    // not just this slot's.
    const i32 ix = static_cast<i32>(x);
    const i32 iy = static_cast<i32>(y);
    if (ix != m_LastX || iy != m_LastY) {
        m_LastMember = member;
        onMove(ix, iy);
        m_LastX = ix;
        m_LastY = iy;
    }
}

void WidgetBehavior::onClickAction(TeamActionData* data) {
    u32 slot = 0;
    if (!data || !data->m_ActionData || !m_Widget || !SlotOf(data->m_Member, slot))
        return;
    const Bridge::sActionData& action = *data->m_ActionData;
    const bool down = action.m_KeyDown != 0;
    // The button flag is recorded before the interactable check, so the held state stays accurate
    // while the widget is disabled or locked.
    m_Buttons[slot] = down ? 1 : 0;
    if (!IsInteractable() || IsInactive(data->m_Member))
        return;
    HitRectangle place = m_Widget->WindowHit();
    // A press or release outside the rectangle clears only m_PressedOver and changes no state.
    if (!Widget::HitTest(place, AGVec2{action.m_X, action.m_Y})) {
        m_PressedOver = 0;
        return;
    }
    m_PressedOver = down ? 1 : 0;
    // A press works only from hovered. A release from hovered or pressed fires click and returns
    // to hovered if any slot still hovers; otherwise it returns to idle.
    if (m_State == kHovered && down) {
        m_State = kPressed;
        StoreAction(*data);
        m_LastMember = data->m_Member;
        onPress(true);
    } else if ((m_State == kHovered || m_State == kPressed) && !down) {
        m_State = AnyHover() ? kHovered : kIdle;
        StoreAction(*data);
        m_LastMember = data->m_Member;
        onPress(false);
    }
}

WidgetLookBehavior::WidgetLookBehavior(const TString<char>& name, Widget* widget, u32 hoverLook)
    : WidgetBehavior(name, widget, true), m_HoverLook(hoverLook) {}

void WidgetLookBehavior::onEnter() {
    WidgetBehavior::onEnter();
    // The hover look given at construction becomes the visual state on enter; leaving resets it to
    // 0.
    m_VisualState = m_HoverLook;
    RefreshLook();
}

void WidgetLookBehavior::onLeave() {
    WidgetBehavior::onLeave();
    m_VisualState = 0;
    RefreshLook();
}

WidgetButtonBehavior::WidgetButtonBehavior(Widget* widget) : WidgetLookBehavior("WidgetButtonBehavior", widget, 2) {}

void WidgetButtonBehavior::onPress(bool down) {
    // Pressed shows look 1, and release goes back to 2, the same value as this button's hover
    // look.
    m_VisualState = down ? 1 : 2;
    RefreshLook();
    WidgetBehavior::onPress(down);
}

WidgetCheckBoxBehavior::WidgetCheckBoxBehavior(CheckBox* widget)
    : WidgetLookBehavior("WidgetCheckBoxBehavior", widget, 1), m_CheckBox(widget) {}

void WidgetCheckBoxBehavior::onPress(bool down) {
    // Pressing only changes the look and fires no press event. The release toggles the check,
    // resets the look to 0 and fires the click list directly instead of going through the base
    // onPress.
    if (down) {
        m_VisualState = 2;
        RefreshLook();
        return;
    }
    m_VisualState = 0;
    m_CheckBox->m_Checked = m_CheckBox->m_Checked ? 0 : 1;
    m_CheckBox->m_PressedLook = 0;
    RefreshLook();
    m_Events[kEventClick].Fire();
}

WidgetSliderButtonBehavior::WidgetSliderButtonBehavior(SliderButton* widget)
    : WidgetBehavior("WidgetSliderButtonBehavior", widget, true), m_Slider(widget) {}

void WidgetSliderButtonBehavior::HandleMove(f32 x, f32 y, BaseTeamMember* member, bool pointerActive) {
    // The base handles hover, enter and move first. Parts are then tracked only while the widget
    // is interactable, something hovers and this slot's button is up, so the part stays fixed
    // during a press.
    WidgetBehavior::HandleMove(x, y, member, pointerActive);
    u32 slot = 0;
    if (!SlotOf(member, slot) || !IsInteractable() || !AnyHover() || m_Buttons[slot])
        return;
    // The pointer from the slider's drawn left edge, in its drawn scale.
    const SliderButton& s = *m_Slider;
    const HitRectangle place = s.WindowHit();
    // place.maxX serves as the drawn width. With a drawn width of 300 over a layout width of 150,
    // sx is 2, and a left part at 0 with size 20 covers local x strictly between 0 and 40.
    const f32 sx = DrawnScale(place.maxX, s.m_Width);
    const f32 local = x - place.x;
    u32 part = kNoPart;
    if (local > s.m_Left.m_Position.x * sx && local < (s.m_Left.m_Position.x + s.m_Left.m_Size.x) * sx)
        part = kLeftPart;
    else if (local > s.m_Right.m_Position.x * sx && local < (s.m_Right.m_Position.x + s.m_Right.m_Size.x) * sx)
        part = kRightPart;
    // Over the left part the look is 2, over the right part it is 3. Moving off a part drops 2 to
    // 0 and 3 to 1, and any other look is kept.
    if (part == kLeftPart)
        m_VisualState = 2;
    else if (part == kRightPart)
        m_VisualState = 3;
    else if (m_VisualState == 2)
        m_VisualState = 0;
    else if (m_VisualState == 3)
        m_VisualState = 1;
    m_Part = part;
    RefreshLook();
}

void WidgetSliderButtonBehavior::onEnter() {
    WidgetBehavior::onEnter();
    // Entering restores the look of the part recorded by the last move, if any.
    if (m_Part == kLeftPart)
        m_VisualState = 2;
    else if (m_Part == kRightPart)
        m_VisualState = 3;
    RefreshLook();
}

void WidgetSliderButtonBehavior::onLeave() {
    WidgetBehavior::onLeave();
    // Leaving maps the part's look back to 0 or 1 and forgets the part.
    if (m_Part == kLeftPart)
        m_VisualState = 0;
    else if (m_Part == kRightPart)
        m_VisualState = 1;
    m_Part = kNoPart;
    RefreshLook();
}

void WidgetSliderButtonBehavior::onPress(bool down) {
    SliderButton& s = *m_Slider;
    // Press shows look 4 or 5; only the release steps the value, and only from strictly inside the
    // range.
    if (m_Part == kLeftPart) {
        m_VisualState = down ? 4 : 2;
        if (!down && s.m_Value > s.m_Minimum)
            s.m_Value -= s.m_Step;
    } else if (m_Part == kRightPart) {
        m_VisualState = down ? 5 : 3;
        if (!down && s.m_Value < s.m_Maximum)
            s.m_Value += s.m_Step;
    }
    // A step that does not divide the range would leave it.
    s.m_Value = std::clamp(s.m_Value, s.m_Minimum, std::max(s.m_Minimum, s.m_Maximum));
    RefreshLook();
    WidgetBehavior::onPress(down);
    // The value-changed event fires on every press and release, including those off both parts and
    // those that leave the value as it was.
    onValueChanged();
}

WidgetSliderTrackBarBehavior::WidgetSliderTrackBarBehavior(SliderTrackBar* widget)
    : WidgetBehavior("WidgetSliderTrackBarBehavior", widget, true), m_TrackBar(widget) {}

// Ends any drag and sets look 2, without redrawing; callers refresh afterwards.
void WidgetSliderTrackBarBehavior::StopDrag() {
    m_DragOwner = nullptr;
    m_Dragging = 0;
    m_ThumbHit = 0;
    m_DeltaX = 0;
    m_DeltaY = 0;
    m_DragLastX = -1;
    m_DragLastY = -1;
    m_VisualState = 2;
}

void WidgetSliderTrackBarBehavior::HandleMove(f32 x, f32 y, BaseTeamMember* member, bool pointerActive) {
    WidgetBehavior::HandleMove(x, y, member, pointerActive);
    u32 slot = 0;
    if (!SlotOf(member, slot))
        return;
    // m_Hovered mirrors only the moving slot's hover flag.
    m_Hovered = m_Hover[slot];
    if (!IsInteractable() || IsInactive(member))
        return;
    // A pointer that is hidden ends the drag.
    if (!pointerActive) {
        StopDrag();
        RefreshLook();
        return;
    }
    // The thumb is hit-tested only while this slot's button is up, so the result at press time
    // holds for the whole drag.
    if (!m_Buttons[slot]) {
        if (!m_Hovered) {
            StopDrag();
        } else {
            const SliderTrackBar& t = *m_TrackBar;
            const HitRectangle place = t.WindowHit();
            const f32 sx = DrawnScale(place.maxX, t.m_Width);
            const f32 sy = DrawnScale(place.maxY, t.m_Height);
            HitRectangle thumb;
            // m_Value is used as a layout-pixel offset of the thumb. With place.x 100, a thumb
            // position of 10, a value of 50 and sx 2, the thumb starts at 220. maxX and maxY hold
            // sizes.
            thumb.x = place.x + (t.m_Thumb.m_Position.x + t.m_Value) * sx;
            thumb.y = place.y + t.m_Thumb.m_Position.y * sy;
            thumb.maxX = t.m_Thumb.m_Size.x * sx;
            thumb.maxY = t.m_Thumb.m_Size.y * sy;
            m_ThumbHit = Widget::HitTest(thumb, AGVec2{x, y}) ? 1 : 0;
        }
    }
    m_VisualState = (m_ThumbHit || m_Dragging) ? 3 : 2;
    if (m_Dragging) {
        const i32 ix = static_cast<i32>(x);
        const i32 iy = static_cast<i32>(y);
        // -1 marks the first move of a drag, which only records the position so the thumb does not
        // jump. After that, a move from 120 to 126 gives m_DeltaX 6.
        if (m_DragLastX != -1) {
            m_DeltaX = ix - m_DragLastX;
            m_DeltaY = iy - m_DragLastY;
            m_LastMember = member;
            onValueChanged();
        }
        m_DragLastX = ix;
        m_DragLastY = iy;
    }
    RefreshLook();
}

void WidgetSliderTrackBarBehavior::onPress(bool down) {
    if (down) {
        m_Events[kEventPress].Fire();
        // A drag starts only if the last move found the pointer over the thumb. Its owner is
        // m_LastMember, which onClickAction sets just before this call.
        if (m_ThumbHit) {
            m_Dragging = 1;
            m_DragOwner = m_LastMember;
        }
    } else {
        // The release fires the click list and clears all drag state, without the base onPress.
        m_Events[kEventClick].Fire();
        m_DragOwner = nullptr;
        m_Dragging = 0;
        m_DragLastX = -1;
        m_DragLastY = -1;
        m_DeltaX = 0;
        m_DeltaY = 0;
    }
    m_VisualState = m_Dragging ? 3 : 2;
    RefreshLook();
}

void WidgetSliderTrackBarBehavior::onLeave() {
    u32 slot = 0;
    // While the drag owner's button is held, the leave is ignored, so dragging past the bar's edge
    // keeps the drag and the state.
    if (m_DragOwner && SlotOf(m_DragOwner, slot) && m_Buttons[slot])
        return;
    WidgetBehavior::onLeave();
    // Goes to idle rather than the kLeft set by the base.
    m_State = kIdle;
    m_VisualState = 2;
    RefreshLook();
}

void WidgetSliderTrackBarBehavior::onValueChanged() {
    SliderTrackBar& t = *m_TrackBar;
    // The drawn scale of the drag: window pixels per layout pixel.
    const f32 scale = DrawnScale(t.WindowHit().maxX, t.m_Width);
    f32 value = t.m_Value;
    // The window-pixel delta is turned into layout pixels: a delta of 6 at scale 2 adds 3. A zero
    // scale, from a drawn width of 0, adds nothing.
    if (scale != 0.0f && std::isfinite(scale))
        value += static_cast<f32>(m_DeltaX) / scale;
    t.m_Value = std::clamp(value, t.m_Minimum, std::max(t.m_Minimum, t.m_Maximum));
    RefreshLook();
    WidgetBehavior::onValueChanged();
}

WidgetEmitter3DBehavior::WidgetEmitter3DBehavior(Widget* widget)
    : WidgetBehavior("WidgetEmitter3DBehavior", widget, true) {}

void WidgetEmitter3DBehavior::Update(u32) {
    // Only redraws the look on each update; the argument is unused.
    RefreshLook();
}

}  // namespace GameServices::Widget
