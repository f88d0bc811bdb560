/*
 * Constructing a TestGame makes it the current game instance and destroying it clears that
 * instance to null, so only one should live at a time and it must outlive any code that asks for
 * the current game. The constructor turns team actions on and seats two active members, giving
 * member i the device id i and member id i. Each helper fills action data for a member's device
 * and routes it through the team-action manager under an action name, as if that device had acted.
 */
#pragma once
// A running game for widget tests: its game flow's per-frame event and an enabled team-action
// manager, with two members on devices 0 and 1 and helpers that send them pointer actions.
#include "gameservices/entities/Team.h"
#include "gameservices/game/ActionManager.h"
#include "gameservices/game/DeviceManager.h"
#include "gameservices/game/GameFlowManager.h"
#include "gameservices/game/GameFlowServices.h"
#include "gameservices/game/TeamActionManager.h"

namespace widget_test {

class TestGame : public GameServices::KorvoGame::ICurrentGame {
public:
    TestGame() {
        ICurrentGame::SetInstance(this);
        teams.SetEnabled(true);
        for (i32 i = 0; i < 2; ++i) {
            members[i].m_DeviceId = i;
            members[i].m_Active = 1;
            members[i].m_MemberId = i;
            teams.SetMember(i, &members[i]);
        }
    }
    ~TestGame() override { ICurrentGame::SetInstance(nullptr); }

    GameServices::KorvoGame::GameFlowManager* GetGameFlowManager() override { return &flow; }
    GameServices::KorvoGame::TeamActionManager* GetTeamActionManager() override { return &teams; }
    // Null unless a test assigns a level.
    GameServices::Entities::Set* GetCurrentLevel() override { return level; }
    bool IsPaused() const override { return paused; }
    void SetPause(bool pause) override { paused = pause; }

    // The number of delegates subscribed to the flow's per-frame event, which shows whether a
    // widget has hooked or unhooked its update.
    size_t FrameDelegates() { return flow.GetFrameEvent().Count(); }

    using Member = GameServices::Entities::BaseTeamMember;
    void Move(Member& member, f32 x, f32 y, bool active = true) { Send(member, "Moves", x, y, active, false); }
    // A click always reports the pointer as visible; down chooses press or release.
    void Click(Member& member, f32 x, f32 y, bool down) { Send(member, "Click", x, y, true, down); }
    // A typed character for the soft keys.
    void Key(Member& member, uintptr_t code) { Send(member, "SoftKey", 0, 0, false, false, code); }
    // The data's device id comes from the member, so the action reaches that member's device; down
    // becomes 1 or 0 in the key-down byte, and word travels beside the data, carrying the key code
    // for soft keys.
    void Send(Member& member, const char* name, f32 x, f32 y, bool visible, bool down, uintptr_t word = 0) {
        GameServices::Bridge::sActionData data{.m_DeviceId = member.m_DeviceId,
                                               .m_X = x,
                                               .m_Y = y,
                                               .m_ActionName = {},
                                               .m_KeyDown = u8(down ? 1 : 0),
                                               .m_PointerVisible = visible};
        GameServices::KorvoGame::TeamActionData action(&data, word, &member);
        teams.SimulateTeamAction(&action, name);
    }
    // A press and then a release at the same point.
    void Tap(Member& member, f32 x, f32 y) {
        Click(member, x, y, true);
        Click(member, x, y, false);
    }

    GameServices::KorvoGame::GameFlowManager flow;
    GameServices::KorvoGame::ActionManager actions;
    GameServices::KorvoGame::DeviceManager devices;
    // Declared after actions and devices, since members are built in declaration order and the
    // manager is given references to both.
    GameServices::KorvoGame::TeamActionManager teams{actions, devices};
    Member members[2];
    GameServices::Entities::Set* level = nullptr;
    bool paused = false;
};

// Counts the firings of one event.
struct Counter {
    void Hit() { ++count; }
    int count = 0;
    FDelegate<Counter> delegate{this, &Counter::Hit};
};

}  // namespace widget_test
