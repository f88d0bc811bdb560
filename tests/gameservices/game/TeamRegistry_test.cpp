/*
 * Checks three things about the team registry. Id 100 marks the players' team, whichever order the
 * teams are added in. Members get consecutive ids in the order they are added. DeleteMembers frees
 * only the members, leaving both teams alive, and DeleteAll frees the rest and clears the players'
 * team.
 */
#include "gameservices/game/TeamRegistry.h"

#include <gtest/gtest.h>

#include "gameservices/entities/Team.h"
#include "tests/support/LogCapture.h"
#include "tests/support/PoolSetup.h"

using namespace GameServices::KorvoGame;
using GameServices::Entities::BaseTeamMember;
using GameServices::Entities::Team;

namespace {

// Shared live-object count of both counted types: 4 after two teams and two members, 2 after the
// members go, 0 at the end.
int g_live = 0;
using CountedTeam = Counted<Team, g_live>;
using CountedMember = Counted<BaseTeamMember, g_live>;

}  // namespace

TEST(TeamRegistryTest, FindsThePlayersTeamNumbersMembersAndDeletesMembersFirst) {
    LogCapture log;
    TeamRegistry registry;
    EXPECT_TRUE(registry.GetTeam() == nullptr && log.Contains("Invalid team id!"));
    auto *other = new CountedTeam, *players = new CountedTeam;
    // Id 100 is the players' team, whichever order the teams come in.
    registry.AddTeam(other, 101);
    registry.AddTeam(players, 100);
    EXPECT_EQ(registry.GetTeam(), players);

    auto *first = new CountedMember, *second = new CountedMember;
    registry.AddMember(first);
    registry.AddMember(second);
    EXPECT_TRUE(second->m_MemberId == first->m_MemberId + 1 && g_live == 4);
    registry.DeleteMembers();
    EXPECT_EQ(g_live, 2);
    registry.DeleteAll();
    EXPECT_TRUE(g_live == 0 && registry.GetTeam() == nullptr);
}
