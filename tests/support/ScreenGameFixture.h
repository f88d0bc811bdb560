#pragma once
// The in-game screen on a started game context: a 70s match level with two crowd props
// entered (the show's sequences loaded, each 100 ms long), a "ScreenGame" layout written with
// every widget the screen binds (labels, buttons, the keyboard and the play-or-pass window of
// their kinds, plain images for the rest), some names left out on request, and the screen loaded
// and unloaded.
#include <set>
#include <string>

#include "engine/core/PCApplicationImpl.h"
#include "game/presentation/screens/ScreenGame.h"
#include "gameservices/widget/Widget.h"
#include "tests/support/MatchShowData.h"
#include "tests/support/MatchStage.h"

namespace screen_game {

class ScreenGameFixture : public match_stage::MatchStageTest {
protected:
    // The base start-up, the 70s level entered, the full layout written, the screen's window
    // callbacks on the fixture's application.
    void SetUp() override {
        MatchStageTest::SetUp();
        Enter({.crowd = 2});
        WriteLayout();
        Screen().SetApplication(&application);
    }
    // Unloads a loaded screen first.
    void TearDown() override {
        if (Screen().IsLoaded())
            Unload();
        Screen().SetApplication(nullptr);
        MatchStageTest::TearDown();
    }

    // Writes the layout with every name but the omitted ones.
    void WriteLayout(const std::set<std::string>& omit = {}) {
        home.Write("-xml/screen/screengame", match::ScreenGameLayout(Screen(), omit));
    }
    void Load() { Screen().onLoad(); }
    void Unload() { Screen().onUnload(); }

    QZ2011::ScreenGame& Screen() { return context.GetGameScreen(); }
    // The bound widget of that name: the layout's, or the screen's stand-in.
    GameServices::Widget::Widget* Bound(const std::string& name) { return Screen().BoundWidget(name.c_str()); }
    bool Visible(const std::string& name) {
        GameServices::Widget::Widget* widget = Bound(name);
        return widget && widget->Visible;
    }

    PCApplicationImpl application;
};

}  // namespace screen_game
