/*
 * Stands in for the engine's video player in tests. Each control call appends a text line to calls
 * and sets state to where that call leads, and Take hands the lines over while emptying the list.
 * FakeVideoPlayerScope installs a factory that makes this player, builds the engine's player and
 * keeps a typed pointer to the fake; its destructor undoes all three. SilentAudioScope does the
 * same for the audio manager, using a mixer whose Update does nothing.
 */
#pragma once
// A video player that notes its calls as text and shows one texture, installed as the
// engine's player while its scope lives.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/AGAudioManager.h"
#include "engine/core/AGVideoPlayer.h"
#include "engine/core/FDelegate.h"
#include "engine/graphics/PCTexture.h"

class FakeVideoPlayer : public AGVideoPlayerImpl {
public:
    void Update() override {}
    bool Open(const char* name) override {
        // In full-screen display mode, a name such as "a" is noted as "open a full". Either way
        // the player moves to paused, and Open reports success.
        return Note(std::string("open ") + name + (m_displayMode == kDisplayFullScreen ? " full" : ""), kStatePaused);
    }
    void Play(bool loop) override { Note(loop ? "play loop" : "play once", kStatePlaying); }
    // Pause and Resume note the call but leave state as it was.
    void Pause() override { Note("pause", state); }
    void Stop() override { Note("stop", kStateClosed); }
    void Resume() override { Note("resume", state); }
    void Seek(f32) override {}
    f32 GetPosition() const override { return 0.0f; }
    // The volume is noted in whole percent, truncated: 0.5 gives "volume 50" and 0.339 gives
    // "volume 33".
    void SetVolume(f32 v) override { Note("volume " + std::to_string(int(v * 100)), state); }
    void Rewind() override {}
    PCTexture* GetTexture() override { return &texture; }
    void DrawFullScreen() override {}
    u32 GetState() const override { return state; }

    // What the player does when a video that does not loop ends.
    void End() {
        if (m_finishHandler)
            m_finishHandler->Invoke();
    }
    bool Note(const std::string& call, u32 next) {
        calls.push_back(call);
        state = next;
        return true;
    }
    std::vector<std::string> Take() { return std::exchange(calls, {}); }

    PCTexture texture;
    u32 state = kStateClosed;
    std::vector<std::string> calls;
};

struct FakeVideoPlayerScope {
    FakeVideoPlayerScope() {
        AGVideoPlayer::s_implFactory = [] { return static_cast<AGVideoPlayerImpl*>(new FakeVideoPlayer); };
        AGVideoPlayer::SetInstance(new AGVideoPlayer());
        // The cast assumes the implementation came from the factory set just above.
        player = static_cast<FakeVideoPlayer*>(AGVideoPlayer::Get()->GetImpl());
    }
    ~FakeVideoPlayerScope() {
        // The player is deleted while it is still the instance, and only then are the instance and
        // the factory cleared.
        delete AGVideoPlayer::Get();
        AGVideoPlayer::SetInstance(nullptr);
        AGVideoPlayer::s_implFactory = nullptr;
    }
    FakeVideoPlayer* player;
};

// An audio manager whose mixer does nothing, installed as the engine's while its scope lives.
struct SilentAudioScope {
    struct Mixer : AGAudioManagerImpl {
        void Update() override {}
    };
    SilentAudioScope() {
        AGAudioManager::s_implFactory = [] { return static_cast<AGAudioManagerImpl*>(new Mixer); };
        AGAudioManager::SetInstance(new AGAudioManager());
        // The factory is cleared as soon as the manager exists, so only this one manager gets a
        // Mixer.
        AGAudioManager::s_implFactory = nullptr;
    }
    ~SilentAudioScope() {
        delete AGAudioManager::Get();
        AGAudioManager::SetInstance(nullptr);
    }
    AGAudioManagerImpl& Impl() const { return *AGAudioManager::Get()->GetImpl(); }
};
