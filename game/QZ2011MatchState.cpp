// The match-state operations of the game context: the reset between matches, turns,
// families and their members, the opponent family's looks and the players' cursors.
#include <cstdio>
#include <iterator>

#include "engine/core/AGLog.h"
#include "game/QZ2011GameContext.h"
#include "game/rules/AnswerResult.h"
#include "game/rules/Family.h"
#include "gameservices/entities/Set.h"
#include "gameservices/entities/Team.h"
#include "gameservices/game/CollisionCursor.h"
#include "gameservices/game/TeamRegistry.h"
#include "gameshow/Menu.h"

namespace {

using GameServices::Entities::BaseTeamMember;

// The opponent family's looks of one decade and difficulty: the members in the order their
// looks come, starting again after the fourth.
struct LookCycle {
    const char* key;
    const char* decade;
    u32 difficulty;
    i32 members[4];
};

// Decade-major with three difficulties per decade: ResetOpponentLooks indexes this table as decade
// * kDifficulties + difficulty, so reordering entries changes which cycle a choice gets. Each
// entry's difficulty field is 1 to 3, while m_Difficulty is 0 to 2.
constexpr LookCycle kLookCycles[] = {
    {"70_easy", "70", 1, {2, 1, 0, 3}}, {"70_med", "70", 2, {0, 1, 2, 3}}, {"70_hard", "70", 3, {0, 1, 2, 3}},
    {"80_easy", "80", 1, {0, 1, 2, 3}}, {"80_med", "80", 2, {3, 1, 2, 0}}, {"80_hard", "80", 3, {0, 1, 2, 3}},
    {"90_easy", "90", 1, {2, 1, 0, 3}}, {"90_med", "90", 2, {0, 1, 2, 3}}, {"90_hard", "90", 3, {2, 3, 0, 1}},
    {"00_easy", "00", 1, {3, 1, 2, 0}}, {"00_med", "00", 2, {0, 1, 2, 3}}, {"00_hard", "00", 3, {2, 3, 0, 1}},
};
constexpr u32 kDifficulties = 3;
constexpr const char* kMemberLooks[4] = {"Male01", "Male02", "Female01", "Female02"};

// Builds the file name of one look from the cycle's decade and difficulty and the member's look
// name; for "70_easy" and member 2 it gives "70s_F1_AppearanceOpponentFemale01.xml". The name is
// cut at 63 characters by snprintf. The member must be 0 to 3, as every entry of the cycles'
// members arrays is.
TString<char> LookFile(const LookCycle& cycle, i32 member) {
    char name[64];
    snprintf(name, sizeof(name), "%ss_F%u_AppearanceOpponent%s.xml", cycle.decade, cycle.difficulty,
             kMemberLooks[member]);
    return name;
}

// The member cycles of NextFamilyMember, by the family's order flag.
constexpr i32 kOrderedCycle[4] = {0, 2, 1, 3};
constexpr i32 kUnorderedCycle[4] = {2, 0, 3, 1};

}  // namespace

// Only match progress is cleared here; m_Decade, m_Difficulty, m_TwoPlayers, m_GamePhase and the
// family records keep their values, so a new match can start with the same choices.
void QZ2011GameContext::ResetGameState() {
    m_BuzzOwner = -1;
    m_FaceOffWinner = -1;
    m_RoundCounter = 0;
    m_CurrentFamily = kNoFamily;
    m_LastAnswerIndex = -1;
    m_TypedAnswer = "";
    m_AnswerTurnPending = 0;
    m_AIMayAct = 0;
    m_FastMoneyAnswerIndex = 0;
    m_FastMoneyTotal = 0;
    m_AnswerPending = 0;
    m_AnswerAgain = 0;
    m_StealStarted = 0;
    m_UnlockedAwardName = "";
    m_PlayChosen = 1;
    m_SkipAllowed = 0;
    for (u8& answered : m_FastMoneyAnswered)
        answered = 0;
    m_FastMoneyStepFlag = 0;
    m_AIAnswerStarted = 0;
    m_AIBusy = 0;
    // With false, both members of a two-player team get SetActive(true); in a one-player game, or
    // with fewer than two members, nothing changes.
    SetPlayerCursorsVisible(false);
    m_ChosenAnswerIndex = -1;
    m_RoundBank = 0;
    m_TimeUp = 0;
    m_WentToSuddenDeath = 0;
    m_RightMemberIndex = kNoMember;
    m_LeftMemberIndex = kNoMember;
    m_OpponentNextMember = kNoMember;
    m_StruckOutAnswers = 0;
    // Runs after the member indexes are set to kNoMember, and ResetOpponentLooks sets
    // m_RightMemberIndex and m_OpponentNextMember again from the chosen cycle.
    if (m_TwoPlayers == 0)
        ResetOpponentLooks();
}

// The slot must belong to this match's mode: in a one-player game a turn held by kPlayerTwoFamily
// is reported like kNoFamily, and m_CurrentFamily is left as it was.
void QZ2011GameContext::SwitchTurn() {
    if (m_TwoPlayers == 0 && (m_CurrentFamily == kPlayerOneFamily || m_CurrentFamily == kComputerFamily))
        m_CurrentFamily = m_CurrentFamily == kPlayerOneFamily ? kComputerFamily : kPlayerOneFamily;
    else if (m_TwoPlayers == 1 && (m_CurrentFamily == kPlayerOneFamily || m_CurrentFamily == kPlayerTwoFamily))
        m_CurrentFamily = m_CurrentFamily == kPlayerOneFamily ? kPlayerTwoFamily : kPlayerOneFamily;
    else
        AGReport("We can't switch trun from NOBODY!!");
}

i32 QZ2011GameContext::GetOtherBuzzSide() const {
    if (m_BuzzOwner == 0)
        return 1;
    if (m_BuzzOwner == 1)
        return 0;
    return -1;
}

QZ2011::Family* QZ2011GameContext::GetCurrentFamily() {
    switch (m_CurrentFamily) {
    case kComputerFamily:
        return m_ComputerFamily;
    case kPlayerOneFamily:
        return m_PlayerOneFamily;
    case kPlayerTwoFamily:
        return m_PlayerTwoFamily;
    default:
        AGReport("No family set!!");
        return nullptr;
    }
}

// A null record is only reported; the round rules are not called.
void QZ2011GameContext::CheckTypedAnswer(QZ2011::AnswerResult* record) {
    if (record)
        m_RoundRules.CheckTypedAnswer(*record);
    else
        AGReport("RoundRules : no answer record");
}

// Without a team registry nothing happens and the old families stay. Otherwise the registry is
// emptied and the computer and player-two families are rebuilt. Player one's family is made anew
// and registered as the players' team with its two members, "Member 1" and "Member 2".
void QZ2011GameContext::CreateFamilies() {
    GameServices::KorvoGame::TeamRegistry* registry = GetTeamRegistry();
    if (!registry)
        return;
    registry->DeleteAll();
    // DeleteFamilies frees only the computer and player-two records; the old player-one pointer is
    // simply replaced by the new family on the next line.
    DeleteFamilies();
    m_PlayerOneFamily = new QZ2011::Family();
    m_PlayerOneFamily->m_Name = "The Team";
    registry->AddTeam(m_PlayerOneFamily, GameServices::KorvoGame::TeamRegistry::kPlayersTeamId);
    auto addMember = [&](const char* name) {
        auto* member = new BaseTeamMember();
        member->m_Name = name;
        member->m_Team = m_PlayerOneFamily;
        registry->AddMember(member);
        m_PlayerOneFamily->m_Members.push_back(member);
    };
    addMember("Member 1");
    m_ComputerFamily = new QZ2011::Family();
    m_PlayerTwoFamily = new QZ2011::Family();
    addMember("Member 2");
    // Scores and strikes start at zero for all three families, whatever the Family constructor
    // leaves.
    for (QZ2011::Family* family : {m_PlayerOneFamily, m_ComputerFamily, m_PlayerTwoFamily}) {
        family->m_Score = 0;
        family->m_Strikes = 0;
    }
}

void QZ2011GameContext::DeleteFamilies() {
    delete m_ComputerFamily;
    delete m_PlayerTwoFamily;
    // The pointers are nulled so that a later call, or the next CreateFamilies, does not delete
    // them twice.
    m_ComputerFamily = nullptr;
    m_PlayerTwoFamily = nullptr;
}

// Example with the order flag set: index 2 is found at position 1 of {0, 2, 1, 3}, so it becomes
// 1; index 3 wraps to 0. An index other than 0 to 4, such as -1, matches no entry and is left
// unchanged.
void QZ2011GameContext::NextFamilyMember(bool leftFamily) {
    i32& index = leftFamily ? m_LeftMemberIndex : m_RightMemberIndex;
    const i32* cycle = (leftFamily ? m_LeftMemberOrder : m_RightMemberOrder) ? kOrderedCycle : kUnorderedCycle;
    if (index == kNoMember) {
        index = cycle[0];
        return;
    }
    for (int i = 0; i < 4; ++i)
        if (cycle[i] == index) {
            index = cycle[(i + 1) % 4];
            return;
        }
}

void QZ2011GameContext::SetSecondFamilyMemberNames(TString<char> name0, TString<char> name1, TString<char> name2,
                                                   TString<char> name3) {
    m_SecondFamilyMemberNames[0] = name0;
    m_SecondFamilyMemberNames[1] = name1;
    m_SecondFamilyMemberNames[2] = name2;
    m_SecondFamilyMemberNames[3] = name3;
}

TString<char> QZ2011GameContext::GetSecondFamilyMemberName() const {
    // Guards the array of four names; kNoMember (4) and -1 both give an empty name.
    if (m_RightMemberIndex < 0 || m_RightMemberIndex > 3)
        return "";
    return m_SecondFamilyMemberNames[m_RightMemberIndex];
}

// With no decade chosen (kNoDecade) or a difficulty above 2, the previous key stays and its cycle
// restarts only if it is still a plain key. The call on the following line moves the key on to the
// first look and sets the member indexes; its returned key is not needed here.
void QZ2011GameContext::ResetOpponentLooks() {
    if (m_Decade < 4 && m_Difficulty < kDifficulties)
        m_OpponentLookKey = kLookCycles[m_Decade * kDifficulties + m_Difficulty].key;
    GetOpponentAppearanceFile();
}

// Example: with the key "70_easy" the call returns "70_easy", and the key becomes the Female01
// file of member 2. Both m_RightMemberIndex and m_OpponentNextMember become 2. The next call
// returns that file, moves the key to member 1's Male02 file, and leaves the right index at 2 with
// the next member 1. A key matching no cycle or look is returned unchanged, and the indexes are
// untouched.
TString<char> QZ2011GameContext::GetOpponentAppearanceFile() {
    const TString<char> current = m_OpponentLookKey;
    for (const LookCycle& cycle : kLookCycles) {
        if (current == cycle.key) {
            m_OpponentLookKey = LookFile(cycle, cycle.members[0]);
            m_RightMemberIndex = m_OpponentNextMember = cycle.members[0];
            return current;
        }
        // Each cycle's four file names are rebuilt and compared, so a look file is found by its
        // text, not by stored position.
        for (int i = 0; i < 4; ++i)
            if (current == LookFile(cycle, cycle.members[i])) {
                const i32 next = cycle.members[(i + 1) % 4];
                m_OpponentLookKey = LookFile(cycle, next);
                m_RightMemberIndex = cycle.members[i];
                m_OpponentNextMember = next;
                return current;
            }
    }
    return current;
}

void QZ2011GameContext::ShowActivePlayerCursor(bool show) {
    GameServices::KorvoGame::TeamRegistry* registry = GetTeamRegistry();
    // The team is only taken when the registry has members; both cursor methods then need a
    // two-player game and at least two team members.
    GameServices::Entities::Team* team = registry && !registry->GetMembers().empty() ? registry->GetTeam() : nullptr;
    if (m_TwoPlayers != 1 || !team || team->m_Members.size() < 2)
        return;
    // A disabled cursor is flagged and dimmed.
    if (m_CurrentFamily == kPlayerOneFamily) {
        team->m_Members[0]->SetActive(!show);
        team->m_Members[1]->SetActive(true);
    } else if (m_CurrentFamily == kPlayerTwoFamily) {
        team->m_Members[0]->SetActive(true);
        team->m_Members[1]->SetActive(!show);
    }
}

void QZ2011GameContext::SetPlayerCursorsVisible(bool show) {
    GameServices::KorvoGame::TeamRegistry* registry = GetTeamRegistry();
    GameServices::Entities::Team* team = registry && !registry->GetMembers().empty() ? registry->GetTeam() : nullptr;
    if (m_TwoPlayers != 1 || !team || team->m_Members.size() < 2)
        return;
    team->m_Members[0]->SetActive(!show);
    team->m_Members[1]->SetActive(!show);
}

void QZ2011GameContext::AttachPlayerCursor(BaseTeamMember* member, i32 number) {
    GameServices::Entities::Set* level = GetCurrentLevel();
    GameServices::Entities::ComponentLevel* cursors =
        level ? level->FindComponentLevel(GameShow::Menu::kCursorLevel) : nullptr;
    // A number outside the cursor name table leaves name null, so the report below gives the
    // number instead of a name.
    const bool numbered = number >= 0 && size_t(number) < std::size(GameShow::Menu::kCursorNames);
    const char* name = numbered ? GameShow::Menu::kCursorNames[number] : nullptr;
    auto* cursor =
        cursors && name ? dynamic_cast<GameServices::KorvoGame::CollisionCursor*>(cursors->FindProp(name)) : nullptr;
    // A cursor can only be found when the level and its cursor component level exist, so level is
    // non-null past this return.
    if (!cursor || !member) {
        if (name)
            AGReport("no player cursor %s in the level's %s", name, GameShow::Menu::kCursorLevel);
        else
            AGReport("no player cursor PlayerCursor%d in the level's %s", number, GameShow::Menu::kCursorLevel);
        return;
    }
    // The member and the cursor are linked both ways before the cursor is initialized, shown and
    // bound to the level's active camera.
    cursor->SetMember(member);
    member->m_Entity = cursor;
    cursor->Initialize();
    cursor->SetVisible(true);
    cursor->SetProjectionCamera(level->GetActiveCamera());
    cursor->Synchronize = false;
}

void QZ2011GameContext::AttachConnectedPlayerCursors() {
    GameServices::KorvoGame::TeamRegistry* registry = GetTeamRegistry();
    GameServices::Entities::Team* team = registry && !registry->GetMembers().empty() ? registry->GetTeam() : nullptr;
    if (!team)
        return;
    // The member's position in the team is its cursor number; members that are inactive,
    // computer-controlled or null get no cursor.
    for (size_t i = 0; i < team->m_Members.size(); ++i) {
        BaseTeamMember* member = team->m_Members[i];
        if (member && member->m_Active && !member->m_Computer)
            AttachPlayerCursor(member, i32(i));
    }
}

void QZ2011GameContext::SubscribeDeviceEvents() {
    // Removing the delegates first keeps a single registration on each event however many times
    // this is called.
    UnsubscribeDeviceEvents();
    GameServices::KorvoGame::TeamActionManager::GetFreeDeviceConnectedEvent().AddDelegate(&m_DeviceConnected);
    GameServices::KorvoGame::TeamActionManager::GetMemberDeviceLostEvent().AddDelegate(&m_MemberDisconnected);
}

void QZ2011GameContext::UnsubscribeDeviceEvents() {
    GameServices::KorvoGame::TeamActionManager::GetFreeDeviceConnectedEvent().RemoveDelegate(&m_DeviceConnected);
    GameServices::KorvoGame::TeamActionManager::GetMemberDeviceLostEvent().RemoveDelegate(&m_MemberDisconnected);
}

void QZ2011GameContext::OnDeviceConnected(GameServices::Bridge::DeviceInfos& infos) {
    GameServices::KorvoGame::TeamRegistry* registry = GetTeamRegistry();
    GameServices::Entities::Team* team = registry && !registry->GetMembers().empty() ? registry->GetTeam() : nullptr;
    // The device id doubles as the member index, so an id outside 0 to size - 1 is reported and
    // ignored.
    if (!team || infos.m_DeviceId < 0 || size_t(infos.m_DeviceId) >= team->m_Members.size()) {
        AGReport("a connected device names no member of the team: %d", infos.m_DeviceId);
        return;
    }
    // The same numbering as at level start: member i has cursor i of the cursor table.
    AttachPlayerCursor(team->m_Members[size_t(infos.m_DeviceId)], infos.m_DeviceId);
}

void QZ2011GameContext::OnMemberDisconnected(BaseTeamMember* member) {
    GameServices::Entities::Set* level = GetCurrentLevel();
    GameServices::Entities::ComponentLevel* cursors =
        level ? level->FindComponentLevel(GameShow::Menu::kCursorLevel) : nullptr;
    if (!cursors || !member || !member->m_Entity)
        return;
    // The cursor is found by the name of the entity the member was attached to. It is reset and
    // hidden, while member->m_Entity still points to it.
    if (GameServices::Entities::Prop* cursor = cursors->FindProp(member->m_Entity->Name)) {
        cursor->Reset();
        cursor->SetVisible(false);
        cursor->Synchronize = false;
    }
}
