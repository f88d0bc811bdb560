// What a match earns, and how the program ends, as a fresh reader of the save file finds it:
// matches on the real screen, player one playing a saved profile.
#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "engine/core/PCApplicationImpl.h"
#include "game/QZ2011GameContext.h"
#include "game/presentation/screens/ScreenGame.h"
#include "gameservices/widget/WidgetClasses.h"
#include "gameshow/CompositionManager.h"
#include "tests/support/MatchHarness.h"
#include "tests/support/PopupPress.h"
#include "tests/support/ProfileTestSetup.h"

namespace {

using GameShow::PlayerProfileManager, profiletest::TextOf;

GameShow::PlayerProfile& Playing() {
    return *PlayerProfileManager::Instance()->GetProfile(0);
}

// Player one's profile in the save file as a fresh manager reads it.
std::string Saved() {
    PlayerProfileManager::Document document;
    GameServices::KorvoGame::SavedGameManager().LoadSavedGame(&document, u32(PlayerProfileManager::GetProfileCount()));
    return document.GetSavedGame(0) ? TextOf(*document.GetSavedGame(0)) : "";
}

}  // namespace

// What a match earned is in the save file when the program ends: a won match's prize and its
// match-end awards as soon as the match ends (the window closed and confirmed then leaves them),
// and awards counted mid-match, not yet saved, when SIGTERM or SIGHUP (the terminal that started
// the program closed) ends the program there without asking.
TEST(MatchSaves, WhatAMatchEarnedIsSavedByItsEndOrByASignalWithoutAsking) {
    for (int signal : {0, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        match::MatchHarness harness;
        harness.UseProfiles({{"Ann", "AppearanceFemale01.xml", {}}}, 0);
        match::MatchPolicy policy{3};
        std::string first;  // the profile as the first frame had it: a change stops the match
        if (signal)
            policy.stopWhen = [&] { return TextOf(Playing()) != (first = first.empty() ? TextOf(Playing()) : first); };
        const match::RunResult result = harness.PlayMatch(policy);
        ASSERT_TRUE(result.ok) << result.report;
        const std::string earned = TextOf(Playing());
        int wins = 0;  // the prize and the match-end award of a won match
        EXPECT_EQ(Playing().Score > 0 && Playing().GetAttribute<int>("win25Matches70", wins), !signal);
        EXPECT_EQ(Saved() == earned, !signal);
        if (signal) {
            std::raise(signal);
        } else {
            GameShow::CompositionManager::Instance().LoadPopups();  // as the menus have by now
            harness.Application()->Quit();                          // the close request a window's close button sends
            harness.Step(16);
            ASSERT_TRUE(harness.Context().GetGameScreen().m_VerifyQuitShown);
            ASSERT_NO_FATAL_FAILURE(
                PressPopupButton(GameServices::Widget::ScreenManager::Instance(), "VerifyQuit", "Confirm"));
        }
        harness.Application()->Run(harness.Context());  // ends with the game's shutdown
        EXPECT_FALSE(harness.Application()->HasWindow() ||
                     (signal && harness.Context().GetGameScreen().m_VerifyQuitShown));
        EXPECT_EQ(Saved(), earned);
    }
}

// A reveal call after fast money's tenth changes nothing: not the board, the show, the prize
// paid, nor the save file. On the way there each reveal shows its player's total.
TEST(MatchSaves, ARevealAfterTheLastChangesNothing) {
    match::MatchHarness harness;
    harness.UseProfiles({{"Ann", "AppearanceFemale01.xml", {}}}, 0);
    match::MatchPolicy policy{3};
    policy.firstPlayer = policy.secondPlayer = match::MatchPolicy::FastMoney::Lowest;  // no top prize
    // Which of the two totals shows at each reveal: the first player's over its five rows, then
    // the sum of both.
    std::string totals;
    u32 seen = 0;
    policy.stopWhen = [&] {
        const QZ2011::ScreenGame& game = harness.Context().GetGameScreen();
        if (game.m_FastMoneyRevealIndex != seen && game.m_FMTotals[1]) {
            seen = game.m_FastMoneyRevealIndex;
            totals += std::to_string(game.m_FMTotals[0]->Visible) + std::to_string(game.m_FMTotals[1]->Visible);
        }
        return seen >= QZ2011::ScreenGame::kFastMoneyRows;
    };
    const match::RunResult result = harness.PlayMatch(policy);
    ASSERT_TRUE(result.ok) << result.report;
    QZ2011::ScreenGame& screen = harness.Context().GetGameScreen();
    ASSERT_EQ(screen.m_FastMoneyRevealIndex, QZ2011::ScreenGame::kFastMoneyRows);
    EXPECT_EQ(totals, "10101010100101010101");
    const auto state = [&] {
        return std::to_string(screen.m_FastMoneyRevealIndex) + " " + std::to_string(harness.Context().m_GamePhase) +
               " " + screen.m_FMTotals[1]->m_TextStyle.m_Text.c_str() + " " + std::to_string(Playing().Score);
    };
    const std::string before = state(), saved = Saved();
    const GameShow::Sequence* playing = harness.Context().GetSequenceManager()->GetCurrentSequence();
    EXPECT_TRUE(Playing().Score > 0 && saved == TextOf(Playing()));
    for (int call = 0; call < 6; ++call)
        screen.onFastMoneyReveal(nullptr);
    EXPECT_EQ(state(), before);
    EXPECT_TRUE(Saved() == saved) << "the save file changed";
    EXPECT_EQ(harness.Context().GetSequenceManager()->GetCurrentSequence(), playing);
}
