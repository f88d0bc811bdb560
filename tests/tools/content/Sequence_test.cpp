/*
 * Tests sequence generation. GenerateSequences reads content/sequences.txt under a data root and
 * fills the ingamexml.dir package, and each entry is then written to a temporary file and read by
 * the game's GameShow::Sequence reader. The fixture generates once from the folder named by
 * TALLYVOX_DATA. Blocks instead writes a sequences.txt full of faults into the fixture's temporary
 * folder and generates from there, so its errors, warnings and surviving entries can be compared.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>
#include <string>

#include "game/presentation/AudioManagerQZ.h"
#include "game/rules/QZ11Game.h"
#include "gameshow/Sequence.h"
#include "tests/support/TempDir.h"
#include "tools/authoring/PackageWriter.h"
#include "tools/content/Generators.h"

namespace {

// The show cameras.
const std::set<std::string> kCameras = {"cam_wide",         "cam_board",    "cam_host",        "cam_left_family",
                                        "cam_right_family", "cam_faceoff",  "cam_podium_left", "cam_podium_right",
                                        "cam_crowd",        "cam_fastmoney"};

// The Output allows only the ingamexml.dir group and returns with its errors and warnings, which
// the tests compare.
content::Output Generate(const std::string& dataRoot) {
    content::Output out(dataRoot, {"ingamexml.dir"});
    content::GenerateSequences(out);
    return out;
}

// Each entry of the package as a file, read back through the game's sequence reader.
GameShow::Sequence Load(const TempDir& dir, const content::Output& out, const std::string& entry) {
    const auto& package = out.Packages().at("ingamexml.dir");
    const auto found = package.find(entry);
    // A missing entry yields a default Sequence, so the checks that follow fail on empty data
    // rather than halting.
    if (found == package.end())
        return GameShow::Sequence();
    // The reader takes a file path, so the entry's bytes are first written to the temporary folder
    // under the entry name.
    return GameShow::Sequence(dir.Write(entry, found->second.bytes).c_str());
}

std::vector<GameShow::SequenceEvent> AllEvents(const GameShow::Sequence& s) {
    // The events come in a fixed order: start, end and skip, then each act in turn.
    std::vector<GameShow::SequenceEvent> all = s.m_Start.events;
    for (const auto* act : {&s.m_End, &s.m_Skip})
        all.insert(all.end(), act->events.begin(), act->events.end());
    for (const GameShow::SequenceAct& act : s.m_Acts)
        all.insert(all.end(), act.events.begin(), act.events.end());
    return all;
}

// The show's sequences generated from the data folder, each entry read back from a file.
class SequenceContent : public ::testing::Test {
protected:
    void SetUp() override {
        // The fixture's out is built before SetUp runs, from an empty root when the variable is
        // unset; this assertion then fails the test with a reason.
        ASSERT_NE(std::getenv("TALLYVOX_DATA"), nullptr) << "the data folder is given by TALLYVOX_DATA";
    }
    template <typename Check>
    void ForEachSequence(Check check) {
        for (const auto& [file, name] : QZ2011::QZ11Game::InGameSequences()) {
            SCOPED_TRACE(name);
            // Each table row gives a file and a name, and the package entry is looked up by the
            // lower-cased file name.
            check(name, authoring::LowerName(file), Load(dir, out, authoring::LowerName(file)));
        }
    }
    // Blocks with one bad line of each kind.
    content::Output Blocks() {
        dir.Write("content/sequences.txt",
                  "  start cut cam_wide\n"                                 // 1: before any sequence
                  "sequence s_{a}{b}.xml n{a}{b} 500 skip a=1..2 b=x,y\n"  // 2: four sequences
                  "  start play cue{b}\n"                                  // 3
                  "  400 timer stop\n"                                     // 4
                  "  500 play late\n"                                      // 5: at the duration
                  "  skip stop cue{a} sound\n"                             // 6: unknown category
                  "  end  wave cam\n"                                      // 7: unknown verb
                  "  end  show {c}\n"                                      // 8: unknown variable
                  "sequence bad.xml bad 0 skip\n"                          // 9: no duration
                  "  start play x\n"                                       // 10: skipped with it
                  "sequence r.xml r 100 noskip n=3..1\n"                   // 11: empty range
                  "sequence u.xml n1x 100 noskip\n"                        // 12: name taken
                  "  skip timer start\n"                                   // 13: never fires
                  "sequence ../up.xml up 100 noskip\n");                   // 14: outside the package
        // This generates from the temporary folder, not from the show's data.
        return Generate(dir.Path());
    }

    TempDir dir;
    // dir is declared before out, so it is constructed first.
    const content::Output out = Generate(std::getenv("TALLYVOX_DATA") ? std::getenv("TALLYVOX_DATA") : "");
};

}  // namespace

TEST_F(SequenceContent, TheShowTableLoadsWithItsTimings) {
    // The real data must generate with no errors and no warnings.
    EXPECT_EQ(out.Errors(), std::vector<std::string>{});
    EXPECT_EQ(out.Warnings(), std::vector<std::string>{});
    std::set<std::string> entries, tableFiles;
    for (const auto& [name, item] : out.Packages().at("ingamexml.dir"))
        entries.insert(name);
    // (sequence, duration, skippable) of a skippable sequence and of a block member that is not.
    const struct {
        const char* name;
        i32 duration;
        bool skippable;
    } timings[] = {{"Intro", 7000, true}, {"buzz8_left", 1500, false}};
    ForEachSequence([&](const std::string& name, const std::string& entry, const GameShow::Sequence& s) {
        tableFiles.insert(entry);
        ASSERT_GT(s.m_Duration, 0);
        for (const auto& t : timings)
            if (name == t.name) {
                EXPECT_EQ(std::make_pair(s.m_Duration, s.m_Skippable), std::make_pair(t.duration, t.skippable));
            }
        // Every sequence opens on a camera.
        ASSERT_GE(s.m_Start.events.size(), 2u);
        EXPECT_EQ(s.m_Start.events[0].name, "SetActiveCamera");
        EXPECT_EQ(s.m_Start.events[1].name, "PlayCameraAnimation");
        for (const GameShow::SequenceAct& act : s.m_Acts)
            EXPECT_TRUE(act.time >= 0 && act.time < s.m_Duration) << act.time;
    });
    // The generated entries must equal the table's files exactly, and there must be 85 of them.
    EXPECT_EQ(std::pair(entries, entries.size()), std::pair(tableFiles, size_t(85)));
}

// The content check holds the sequencers, cue events, components and cameras the events name;
// here an audio event plays, or stops its cue's own category, and every show camera is cut to.
TEST_F(SequenceContent, AudioStopsNameTheirCategoryAndEveryCameraIsUsed) {
    std::map<std::string, std::string> categories;
    const std::vector<std::string> words = {"music", "voice", "sfx", "crowed"};
    // Maps each cue's sound name, without ".snd", to its category word; row.category indexes words
    // in that order.
    for (u32 c = 0; c < u32(QZ2011::AudioManagerQZ::Cue::Count); ++c) {
        const auto& row = QZ2011::AudioManagerQZ::Row(QZ2011::AudioManagerQZ::Cue(c));
        const std::string sound = row.sound;
        categories[sound.substr(0, sound.rfind(".snd"))] = words.at(row.category);
    }
    std::set<std::string> camerasUsed;
    ForEachSequence([&](const std::string&, const std::string&, const GameShow::Sequence& s) {
        for (const GameShow::SequenceEvent& e : AllEvents(s)) {
            const std::string sequencer = e.sequencer.c_str(), event = e.name.c_str(), target = e.target.c_str(),
                              parameter = e.parameter.c_str();
            if (sequencer == "AudioSequencer")
                EXPECT_TRUE(event == "Play" ? parameter.empty() : event == "Stop" && categories[target] == parameter)
                    << event << " " << target << " " << parameter;
            else if (sequencer == "GameShowCameraSequencer")
                camerasUsed.insert(target);
        }
    });
    // Equality means every show camera is cut to and no other camera appears.
    EXPECT_EQ(camerasUsed, kCameras);
}

// The events that move a match: answer turns open the entry and start the timer, the
// fast-money reveal shows its points.
TEST_F(SequenceContent, MatchEventsOpenTheEntryAndShowThePoints) {
    const GameShow::Sequence buzz = Load(dir, out, "sequence_real_buzz_left.xml");
    std::vector<std::string> start;
    for (const auto& e : buzz.m_Start.events)
        start.push_back(std::string(e.name.c_str()) + ":" + e.parameter.c_str());
    // The answer turn's start: camera, camera animation, a sound, then the soft keyboard and the
    // timer start.
    EXPECT_EQ(start, (std::vector<std::string>{"SetActiveCamera:", "PlayCameraAnimation:", "Play:",
                                               "ShowComponent:SoftKeyboard", "Timer:Start"}));
    const GameShow::Sequence reveal = Load(dir, out, "sequence_fast_money_round_reveal3.xml");
    ASSERT_EQ(reveal.m_Acts.size(), 1u);
    // The reveal has a single act, and its last event's parameter is checked.
    EXPECT_EQ(reveal.m_Acts[0].events.back().parameter, "FreqFM3");
}

// Blocks expand their variables; bad lines are told with their place.
TEST_F(SequenceContent, BadBlockLinesAreToldWithTheirPlace) {
    const content::Output blocks = Blocks();
    std::vector<std::string> expected = {
        "1: error: an event line before the first sequence line",
        "5 (ingamexml/s_1x.xml): error: time 500 is outside 0..499",
        "6 (ingamexml/s_1x.xml): error: category \"sound\" is not music, voice, sfx or crowed",
        "7 (ingamexml/s_1x.xml): error: unknown verb \"wave\"",
        "8 (ingamexml/s_1x.xml): error: the line names a variable its sequence line does not give",
        "9: error: a sequence line is: sequence <file> <name> <duration 1..600000 ms> skip|noskip [<var>=<values> ...]",
        "11: error: range \"3..1\" is not <first>..<last> with at most 100 values",
        "12 (ingamexml/u.xml): error: sequence \"n1x\" is also written at content/sequences.txt:2",
        "14: error: \"../up.xml\" is not a plain .xml file name"};
    for (std::string& line : expected)
        line = "content/sequences.txt:" + line;
    EXPECT_EQ(blocks.Errors(), expected);
    EXPECT_EQ(blocks.Warnings(), (std::vector<std::string>{"content/sequences.txt:12 (ingamexml/u.xml): warning: skip "
                                                           "events of a sequence that cannot be skipped never fire"}));
    std::set<std::string> entries;
    for (const auto& [name, item] : blocks.Packages().at("ingamexml.dir"))
        entries.insert(name);
    // Only the four expansions survive: bad.xml, r.xml, u.xml and ../up.xml make no entry.
    EXPECT_EQ(entries, (std::set<std::string>{"s_1x.xml", "s_1y.xml", "s_2x.xml", "s_2y.xml"}));
}

TEST_F(SequenceContent, GoodBlockLinesStillMakeSequences) {
    const content::Output blocks = Blocks();
    // s_2y is a=2 and b=y, so cue{b} becomes "cuey". The stop at 400 stays as its only act, and
    // the play at 500 is dropped.
    const GameShow::Sequence s = Load(dir, blocks, "s_2y.xml");
    EXPECT_EQ(std::make_pair(s.m_Duration, s.m_Skippable), std::make_pair(500, true));
    ASSERT_EQ(s.m_Start.events.size(), 1u);
    EXPECT_EQ(s.m_Start.events[0].target, "cuey");
    ASSERT_EQ(s.m_Acts.size(), 1u);
    EXPECT_EQ(std::make_pair(s.m_Acts[0].time, std::string(s.m_Acts[0].events[0].parameter.c_str())),
              std::make_pair(400, std::string("Stop")));
    // A root with no sequences.txt gives exactly one error.
    EXPECT_TRUE(Generate(dir.File("none")).Errors().size() == 1u);
}
