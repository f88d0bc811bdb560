/*
 * Test data and doubles for animated behaviours. kHostFile and kMoreFile are behaviour files given
 * as XML text. Behavior is an AnimatedBehavior bound to an entity and a template name, whose
 * current action the test sets by hand. RecordingAnimation publishes itself as the animation
 * services while it lives and turns each call into one text line, which Lines returns in call
 * order for tests to compare.
 */
#pragma once
// A behaviour file covering every action kind, an animated behaviour over a plain entity, and
// a double of the entity animation services that records each call as one line.
#include <deque>
#include <sstream>
#include <string>
#include <vector>

#include "gameservices/entities/Entity.h"
#include "gameservices/game/EntityAnimationServices.h"
#include "gameservices/minigame/BehaviorManager.h"

namespace behavior_test {

// One template with parameters of several shapes (integer, decimal, negative, both "True" and
// "true", empty, a word) and one action of each type plus an unknown type "Dance". Type names,
// play modes and animation file names mix letter case. The Wave transition list names "Nope",
// which no action defines, and the Idle skin holds an `item` element between its Model elements.
inline const char kHostFile[] =
    "<root><RootBehavior><Behaviors><item><Name>Host</Name><Entities><item><Name>HostTpl</Name><Parameters><item>"
    "<Name>count</Name><Value>12</Value></item><item><Name>scale</Name><Value>2.5</Value></item><item><Name>big"
    "</Name><Value>-7</Value></item><item><Name>shout</Name><Value>True</Value></item><item><Name>loud</Name>"
    "<Value>true</Value></item><item><Name>blank</Name><Value></Value></item><item><Name>word</Name><Value>hello"
    "</Value></item></Parameters><Actions><item><Name>Idle</Name><ActionType>SkinAnimation</ActionType>"
    "<InAnimation>In.ANM</InAnimation><LoopAnimation>Idle.ANM</LoopAnimation><OutAnimation>Out.anm</OutAnimation>"
    "<Skin name=\"Body\"><Model id=\"head\"/><item id=\"hair\"/><Model id=\"eyewear\"/></Skin><Keys><item>"
    "<Name>KeyPause</Name><Frame>10</Frame></item></Keys><PlayMode>RewindLoop</PlayMode><Speed>2.5</Speed>"
    "<Transitions><Time>0.25</Time><Actions>AllActions</Actions></Transitions></item><item><Name>Wave</Name>"
    "<ActionType>modelanimation</ActionType><InAnimation>x.anm</InAnimation><LoopAnimation>Wave.ANM</LoopAnimation>"
    "<Skin name=\"Body\"><Model id=\"top\"/></Skin><PlayMode>once</PlayMode><Speed>0.5</Speed><Transitions><Time>0.5"
    "</Time><Actions>Idle,Nope,Wave</Actions></Transitions></item><item><Name>Glow</Name><ActionType>TextureAnimation"
    "</ActionType><MaterialName>Shine</MaterialName><PlayMode>rewind</PlayMode></item><item><Name>Scroll</Name>"
    "<ActionType>UVAnimation</ActionType><MaterialName>Belt</MaterialName><PlayMode>pause</PlayMode></item><item>"
    "<Name>Cam</Name><ActionType>CameraAnimation</ActionType><LoopAnimation>c.anm</LoopAnimation></item><item>"
    "<Name>Bogus</Name><ActionType>Dance</ActionType><LoopAnimation>z.anm</LoopAnimation><MaterialName>m"
    "</MaterialName><PlayMode>sideways</PlayMode></item></Actions><Transitions><item><Name>t1</Name><Time>0.2</Time>"
    "<InAnimation>A.anm</InAnimation></item></Transitions></item></Entities></item></Behaviors></RootBehavior></root>";

// The same behaviour again with another definition of the template (a skin without models),
// one more template and one more behaviour.
inline const char kMoreFile[] =
    "<root><RootBehavior><Behaviors><item><Name>Host</Name><Entities><item><Name>HostTpl</Name><Parameters>"
    "<item><Name>count</Name><Value>99</Value></item></Parameters><Actions><item><Name>Other</Name>"
    "<ActionType>SkinAnimation</ActionType><Skin name=\"B\"/><Speed>3</Speed></item></Actions></item>"
    "<item><Name>Guest</Name><Parameters/><Actions/></item></Entities></item><item><Name>Extra</Name>"
    "<Entities/></item></Behaviors></RootBehavior></root>";

class Behavior : public GameServices::MiniGame::AnimatedBehavior {
public:
    // The template name is set in the body, after the base is built from the entity and behaviour
    // name.
    Behavior(GameServices::Entities::Entity* entity, const char* name, const char* entityTemplate)
        : AnimatedBehavior(entity, name) {
        SetEntityTemplate(entityTemplate);
    }
    // Returns whatever the test last stored in `current`; nothing in this class changes it.
    TString<char> GetCurrentActionName() const override { return current; }
    // Does nothing, so a reset leaves `current` and the recorded calls as they are.
    void Reset() override {}

    TString<char> current;
};

using Entity = GameServices::Entities::Entity;
using Target = GameServices::KorvoGame::AnimationTarget;

// Each call as one line "operation kind[/skin]:name arguments".
class RecordingAnimation : public GameServices::KorvoGame::IEntityAnimation {
public:
    // Publishing in the constructor and clearing in the destructor ties the double to a scope.
    // Only one may be alive at a time, or the later one's destructor clears the instance while the
    // other still lives.
    RecordingAnimation() { SetInstance(this); }
    ~RecordingAnimation() override { SetInstance(nullptr); }

    // Start on time 0.25, mode 1, rate 2.5, frames 0 to 42 appends " t0.25 m1 r2.5 0..42" to the
    // line's head.
    void Start(Entity&, const Target& t, f32 time, i32 mode, f32 rate, i32 from, i32 to) override {
        Add("Start", t) << " t" << time << " m" << mode << " r" << rate << " " << from << ".." << to;
    }
    void Replay(Entity&, const Target& t, i32 mode, i32 from, i32 to) override {
        Add("Replay", t) << " m" << mode << " " << from << ".." << to;
    }
    void SetSpeed(Entity&, const Target& t, f32 speed) override { Add("Speed", t) << " " << speed; }
    // The call is logged as "End", and the test controls the answer through endFrame.
    i32 GetEndFrame(Entity&, const Target& t) override {
        Add("End", t);
        return endFrame;
    }
    // The delegate is ignored; only the key's frame is logged, as " @10" for frame 10.
    void AddKey(Entity&, const Target& t, i32 frame, IDelegate*) override { Add("AddKey", t) << " @" << frame; }
    void RemoveKey(Entity&, const Target& t, i32 frame, IDelegate*) override { Add("RemoveKey", t) << " @" << frame; }

    // Copies the text of each stream, oldest call first.
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        for (const std::ostringstream& call : calls)
            lines.push_back(call.str());
        return lines;
    }

    // Starts at 42 and may be set by a test before the code under test asks for it.
    i32 endFrame = 42;

private:
    // Writes the line's head and returns its stream so the caller can append arguments. The skin
    // part appears only when the target has a skin.
    std::ostringstream& Add(const char* operation, const Target& target) {
        std::ostringstream& call = calls.emplace_back();
        call << operation << " " << target.kind;
        if (target.skin)
            call << "/" << target.skin->m_Name.c_str();
        call << ":" << target.name.c_str();
        return call;
    }

    // A deque keeps each stream in place as more are added, so the reference Add returns stays
    // valid and the non-copyable streams are never moved.
    std::deque<std::ostringstream> calls;
};

}  // namespace behavior_test
