/*
 * Builds the text documents a match test installs as game data: a game-screen layout holding the
 * screen's contract widgets, show sequences that fire the screen's component, timer and audio
 * events, and an input action map. Each function returns plain strings, the sequences paired with
 * lowercased file names.
 */
#include "tests/support/MatchShowData.h"

#include <algorithm>
#include <cstring>

#include "game/presentation/screens/ScreenGame.h"
#include "game/rules/QZ11Game.h"
#include "tools/authoring/PackageWriter.h"

namespace match {

namespace {

// The layout element of each kind of the screen's contract, in the kinds' order.
constexpr const char* kElements[] = {"GsWidgetLibrary:Image", "GsWidgetLibrary:Label", "GsWidgetLibrary:Button",
                                     "GsWidgetLibrary:SoftKeyboard", "GsWidgetLibrary:ResizableWindow"};

// Builds one EntitySequencer event aimed at ScreenGame, e.g. Event("Timer", "Start") gives an item
// named Timer with parameter Start.
std::string Event(const char* name, const char* parameter) {
    return std::string("<item sequencer=\"EntitySequencer\" name=\"") + name + "\" target=\"ScreenGame\" parameter=\"" +
           parameter + "\"/>";
}

// Compares by content, so a name built at run time matches a literal.
bool Among(const char* name, std::initializer_list<const char*> names) {
    return std::any_of(names.begin(), names.end(), [&](const char* n) { return strcmp(n, name) == 0; });
}

}  // namespace

std::string ScreenGameLayout(QZ2011::ScreenGame& screen, const std::set<std::string>& omit,
                             const std::vector<WidgetPlace>& places, uint32_t keyboardChars) {
    std::string widgets;
    // Each contract widget not in omit becomes one element of the Root grid.
    for (const auto& entry : screen.WidgetContract()) {
        const std::string name = entry.name.c_str();
        if (omit.count(name))
            continue;
        // A widget that places does not name sits at margin 10,10; if places names it twice, the
        // later entry wins.
        WidgetPlace place{.name = name, .x = 10, .y = 10};
        for (const WidgetPlace& given : places)
            if (given.name == name)
                place = given;
        // The tag comes from kElements indexed by the widget kind, so the kinds' values must run
        // from 0 to 4 in that order; only a keyboard gets MaxEntryTextChar, and only when
        // keyboardChars is non-zero.
        widgets += std::string("<") + kElements[u32(entry.kind)] + " Name=\"" + name + "\" Margin=\"" +
                   std::to_string(place.x) + "," + std::to_string(place.y) + ",0,0\" Width=\"" +
                   std::to_string(place.width) + "\" Height=\"" + std::to_string(place.height) + "\"" +
                   (entry.kind == QZ2011::ScreenGame::WidgetKind::Keyboard && keyboardChars
                        ? " MaxEntryTextChar=\"" + std::to_string(keyboardChars) + "\""
                        : "") +
                   "/>";
    }
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><UserControl x:Name=\"ScreenGame\" Width=\"800\" "
           "Height=\"600\"><Grid Name=\"Root\" Width=\"800\" Height=\"600\">" +
           widgets + "</Grid></UserControl>";
}

// Three 120 by 60 buttons in one row at y 480, 200 pixels apart, built once on the first call.
const std::vector<WidgetPlace>& ClickablePlaces() {
    static const std::vector<WidgetPlace> places = {
        {.name = "PlayButton", .x = 100, .y = 480, .width = 120, .height = 60},
        {.name = "PassButton", .x = 300, .y = 480, .width = 120, .height = 60},
        {.name = "ConfirmButton", .x = 500, .y = 480, .width = 120, .height = 60}};
    return places;
}

std::vector<std::pair<std::string, std::string>> ShowSequences(uint32_t durationMs) {
    std::vector<std::pair<std::string, std::string>> files;
    for (const auto& [file, name] : QZ2011::QZ11Game::InGameSequences()) {
        std::string start;
        // Sequences that open answer entry show the keyboard and start the timer.
        if (Among(name,
                  {"host_number_answer_left", "host_number_answer_right", "otherTeamAnswerLeft", "otherTeamAnswerRight",
                   "otherTeamAnswerRight_Party", "transitionLeftFamily03", "transitionRightFamily03",
                   "fast_money_round_left", "fast_money_round_right", "fast_money_round2"}))
            start = Event("ShowComponent", "SoftKeyboard") + Event("Timer", "Start");
        // These assign rather than append, so a name in both lists would keep only the stop and
        // hide; the later lines append to whichever was chosen, e.g. right_answer_faceoff gets
        // stop, hide, then RotateBlocks.
        if (Among(name, {"preanswer_round", "right_answer_faceoff", "wrong_answer_faceoff", "time_is_up",
                         "strike1_TimeUp", "strike2_TimeUp", "strike3_TimeUp", "fast_money_round_reveal1"}))
            start = Event("Timer", "Stop") + Event("HideComponent", "SoftKeyboard");
        if (Among(name, {"right_answer_faceoff", "right_answer_round", "steal_ok"}))
            start += Event("ShowComponent", "RotateBlocks");
        const std::string reveal = "fast_money_round_reveal";
        // Matches the prefix followed by exactly one character: fast_money_round_reveal1 shows
        // FreqFM1 and BlinkingSquare after its stop events, while the bare prefix or a
        // two-character suffix adds nothing.
        if (std::string(name).rfind(reveal, 0) == 0 && strlen(name) == reveal.size() + 1)
            start += Event("ShowComponent", (std::string("FreqFM") + name[reveal.size()]).c_str()) +
                     Event("ShowComponent", "BlinkingSquare");
        if (Among(name, {"end_game_loose"}))
            start += Event("ShowComponent", "Retry");
        // Cues that hold the show until they end: with a sound, and without one.
        for (const auto& [sequence, cue] : {std::pair{"Intro", "intro"},
                                            {"host_number_answer_left", "sfx_podiumbuzzer"},
                                            {"right_answer_round", "answerok"},
                                            {"steal_ok", "stealsuccess"}})
            if (strcmp(sequence, name) == 0)
                start += std::string("<item sequencer=\"AudioSequencer\" name=\"Play\" target=\"") + cue + "\"/>";
        // Every sequence has the same duration, empty Acts and an empty OnEnd; only OnStart
        // differs.
        files.emplace_back(authoring::LowerName(file),
                           "<root><Sequence duration=\"" + std::to_string(durationMs) + "\"><OnStart><Events>" + start +
                               "</Events></OnStart><Acts/><OnEnd><Events/></OnEnd></Sequence></root>");
    }
    return files;
}

// One Default context holds five actions, each bound to a single trigger of the listed type, state
// and filter, in this order.
std::string MatchActions() {
    // A click is taken when the button goes down and when it comes up.
    const struct {
        const char *action, *type, *state, *filter;
    } triggers[] = {{"Moves", "move", "none", "axis-all"},
                    {"BuzzSinglePlayer", "key", "press", "keyspacebar"},
                    {"EnterAnswer", "key", "press", "keyaccept"},
                    {"SkipSequence", "key", "press", "keyf2"},
                    {"Click", "button", "none", "mouseleft"}};
    std::string actions;
    for (const auto& t : triggers)
        actions += std::string("<item><Name>") + t.action + "</Name><Triggers><item><Type>" + t.type +
                   "</Type><State>" + t.state + "</State><Filter>" + t.filter + "</Filter></item></Triggers></item>";
    return "<root><RootContext><Contexts><item><Name>Default</Name><Actions>" + actions +
           "</Actions></item></Contexts></RootContext></root>";
}

}  // namespace match
