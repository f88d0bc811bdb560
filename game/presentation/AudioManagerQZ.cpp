/*
 * Plays the show's sounds as audio assets of a bound level Set through the engine's audio
 * processing system. PlayCue creates an asset keyed by its file name, puts it in a volume group,
 * plays it and lists the name under its category; StopCue and StopCategory stop and destroy assets
 * and unlist them. onInitialize must run first: it binds the Set and sequence manager and prepares
 * four crowd assets, and onRelease undoes the binding. A playing cue can pause the sequence
 * manager until its end callback runs ResumeSequence, and every stop path checks that shared hold.
 * Update advances up to five faders per call, which the crowd methods use to crossfade the medium
 * and loud crowd loops.
 */
#include "game/presentation/AudioManagerQZ.h"

#include <cstring>

#include <algorithm>
#include <iterator>

#include "engine/core/AGLog.h"
#include "gameservices/bridge/FileSystem.h"
#include "gameservices/bridge/systems/AudioProcessingSystem.h"
#include "gameservices/entities/AudioAsset.h"
#include "gameservices/entities/Set.h"
#include "gameservices/minigame/BaseGame.h"
#include "gameshow/SequenceManager.h"

namespace QZ2011 {

using Audio = GameServices::Bridge::AudioProcessingSystem;

namespace {

// The engine volume group of each category: crowd sounds share the voice group.
constexpr u32 kGroups[AudioManagerQZ::kCategoryCount] = {0, 1, 2, 1};

// A prepared crowd asset: the name it is created under, its file, whether it starts at the crowd
// category's volume (otherwise at 0), and whether it loops.
struct CrowdAsset {
    const char* name;
    const char* file;
    bool fullVolume;
    bool looped;
};
// By Crowd.
constexpr CrowdAsset kCrowdAssets[AudioManagerQZ::kCrowdCount] = {
    {AudioManagerQZ::kCrowdCues[AudioManagerQZ::kCrowdNoise], "crowd_noise.snd", true, true},
    {AudioManagerQZ::kCrowdCues[AudioManagerQZ::kCrowdLose], "crowd_lose.snd", true, false},
    {AudioManagerQZ::kCrowdCues[AudioManagerQZ::kCrowdMedium], "crowd_medium.snd", false, true},
    {AudioManagerQZ::kCrowdCues[AudioManagerQZ::kCrowdLoud], "crowd_loud.snd", false, true}};

}  // namespace

// Crowd values past the last fall back to noise. The cue is the file minus its last four
// characters, so "crowd_lose.snd" gives "crowd_lose"; crowd sounds are never streamed.
AudioManagerQZ::CueSound AudioManagerQZ::CrowdSound(Crowd crowd) {
    const CrowdAsset& asset = kCrowdAssets[crowd < kCrowdCount ? crowd : kCrowdNoise];
    return {std::string(asset.file, std::strlen(asset.file) - 4), asset.file, false};
}

// One entry per crowd in enum order, four in all.
void AudioManagerQZ::AppendCrowdSounds(std::vector<CueSound>& sounds) {
    for (u8 crowd = 0; crowd < kCrowdCount; ++crowd)
        sounds.push_back(CrowdSound(Crowd(crowd)));
}

namespace {

// Volumes live in 0..1; fade endpoints and every fade step pass through here.
f32 Clamp01(f32 value) {
    return std::clamp(value, 0.0f, 1.0f);
}

}  // namespace

// False while no Set is bound, which guards calls made before onInitialize or after onRelease.
bool AudioManagerQZ::HasAsset(const TString<char>& name) const {
    return m_Set && m_Set->FindAudioAsset(name);
}

// True when the engine returned an asset; name is the asset's key and file the sound it loads.
bool AudioManagerQZ::Create(const TString<char>& name, const TString<char>& file, f32 volume, bool streamed,
                            bool looped) {
    return Audio::CreateAudioAsset(m_Set, name, file, volume, streamed, looped) != nullptr;
}

// Null arguments are reported but still stored; later calls test m_Set rather than trusting it.
void AudioManagerQZ::onInitialize(GameShow::SequenceManager* sequences, GameServices::Entities::Set* set) {
    if (!set)
        AGReport("AudioManagerSinglePlayer::onInitialize : the set is NULL !!!");
    if (!sequences)
        AGReport("AudioManagerQZ::onInitialize : the Sequence Manager is NULL !!!");
    m_SequenceManager = sequences;
    m_Set = set;
    m_SequenceHolder = "";
    m_TutorialCue = "";
    // Volumes go back to 1.0 before the crowd assets are made, so noise and lose start at 1.0
    // while medium and loud start silent, to be faded in by StartCrowdMedium and StartCrowdLoud.
    for (int category = 0; category < kCategoryCount; ++category)
        ResetCategoryVolume(category);
    if (m_Set) {
        for (const CrowdAsset& crowd : kCrowdAssets)
            Create(crowd.name, crowd.file, crowd.fullVolume ? m_Categories[kCrowd].volume : 0.0f, false, crowd.looped);
        // The crowd assets share the voice volume group but are listed in no category, so
        // StopCategory and StopCue never reach them.
        for (const CrowdAsset& crowd : kCrowdAssets)
            Audio::SetCategory(m_Set, crowd.name, kGroups[kCrowd]);
    }
    // Drops fades that still point at a previously bound Set.
    ResetFaders();
    if (GameServices::MiniGame::BaseGame* game = GameServices::MiniGame::BaseGame::Current())
        game->AddModule(this);
}

// Faders are freed before anything else, and ResumeSequence runs while m_Set and m_SequenceManager
// are still bound, since it needs both to unpause and to drop the end callback.
void AudioManagerQZ::onRelease() {
    ResetFaders();
    if (GameServices::MiniGame::BaseGame* game = GameServices::MiniGame::BaseGame::Current())
        game->UnregisterModule(this);
    // A hold left in place would keep the show's clock frozen for good.
    ResumeSequence();
    m_TutorialCue = "";
    m_Set = nullptr;
    m_SequenceManager = nullptr;
    // Only the lists are forgotten; category volumes stay until the next onInitialize.
    for (AudioCategory& category : m_Categories)
        category.names.clear();
}

void AudioManagerQZ::PlayCue(const TString<char>& name, int category, bool streamed, bool looped,
                             bool stopCategoryFirst) {
    if (!m_Set) {
        AGReport("AudioManagerQZ::PlayCue : no level is bound for %s", name.c_str());
        return;
    }
    const GameServices::Entities::AudioAsset* existing = m_Set->FindAudioAsset(name);
    // A cue already playing is not restarted.
    if (existing && existing->m_IsPlaying)
        return;
    // A second copy of a loop would play on out of reach of StopCue.
    if (existing && existing->m_Looped)
        StopCue(name, category);
    if (stopCategoryFirst)
        StopCategory(category);
    // Out-of-range categories use the voice slot, so category 7 plays in group 1 and is listed
    // under voice.
    AudioCategory& list = m_Categories[Index(category)];
    // If the engine creates no asset, nothing is played or listed.
    if (!Create(name, name, list.volume, streamed, looped))
        return;
    Audio::SetCategory(m_Set, name, kGroups[Index(category)]);
    Audio::Play(m_Set, name);
    list.names.push_back(name);
}

// Without an asset there is nothing to do, even if the name is still listed.
void AudioManagerQZ::StopCue(const TString<char>& name, int category) {
    if (!HasAsset(name))
        return;
    // The hold is released before the asset and its end callback are destroyed, so the show runs
    // on.
    if (m_SequenceHolder == name)
        ResumeSequence();
    Audio::Stop(m_Set, name);
    Audio::DestroyAudioAsset(m_Set, name);
    // Only the first matching entry in the given category is removed; a cue stopped under another
    // category stays listed there until StopCategory finds its asset gone.
    std::vector<TString<char>>& names = m_Categories[Index(category)].names;
    if (auto it = std::find(names.begin(), names.end(), name); it != names.end())
        names.erase(it);
}

void AudioManagerQZ::StopCategory(int category) {
    std::vector<TString<char>> names;
    // Swapping the list out leaves the category empty whatever happens to each name below.
    names.swap(m_Categories[Index(category)].names);
    for (const TString<char>& name : names) {
        if (m_SequenceHolder == name)
            ResumeSequence();
        // A name stopped through another category is gone already.
        if (HasAsset(name)) {
            Audio::Stop(m_Set, name);
            Audio::DestroyAudioAsset(m_Set, name);
        }
    }
}

// Only one hold at a time. Pausing the sequence manager, hooking OnHolderEnd with this manager as
// its argument, and recording the name go together, so any of the end callback, StopCue,
// StopCategory or onRelease can release it.
void AudioManagerQZ::AudioPauseSequence(const TString<char>& name) {
    if (!m_SequenceHolder.IsEmpty()) {
        AGReport(
            "AudioManagerSinglePlayer::AudioPauseSequence -> An audio is already pausing the sequence, dangerous "
            "pattern !!!");
        return;
    }
    // A sound that does not play never ends, and its hold would never be released.
    if (!HasAsset(name) || !Audio::IsPlaying(m_Set, name))
        return;
    if (m_SequenceManager)
        m_SequenceManager->SetPaused(true);
    Audio::SetEndCallback(m_Set, name, &AudioManagerQZ::OnHolderEnd, this);
    m_SequenceHolder = name;
}

// The void pointer is the manager registered by AudioPauseSequence.
void AudioManagerQZ::OnHolderEnd(void* manager) {
    static_cast<AudioManagerQZ*>(manager)->ResumeSequence();
}

// Does nothing without a hold. The end callback is cleared only if the asset still exists, and the
// holder is emptied last, so a second call does nothing.
void AudioManagerQZ::ResumeSequence() {
    if (m_SequenceHolder.IsEmpty())
        return;
    if (m_SequenceManager)
        m_SequenceManager->SetPaused(false);
    if (HasAsset(m_SequenceHolder))
        Audio::ClearEndCallback(m_Set, m_SequenceHolder);
    m_SequenceHolder = "";
}

// Exact matches only; "voice", the empty text and anything unknown map to voice.
int AudioManagerQZ::CategoryFromName(const TString<char>& text) {
    if (text == "music")
        return kMusic;
    if (text == "sfx")
        return kSfx;
    if (text == "crowed")
        return kCrowd;
    return kVoice;
}

// Each listed name loses its last five characters (a variant letter plus ".snd") before the
// comparison, so with "answerB.snd" listed, base "answer" yields "answerB.snd". An unvaried
// "answer.snd" shortens to "answe" and does not match, but the fallback builds the same name;
// names under five characters are skipped.
TString<char> AudioManagerQZ::ResolveCueName(int category, const TString<char>& base) const {
    for (const TString<char>& name : m_Categories[Index(category)].names)
        if (name.Length() >= 5 && name.SubString(0, name.Length() - 5) == base)
            return name;
    return base + ".snd";
}

// The letter is 'A' offset by RandomRange(0, n).
char AudioManagerQZ::RandomVariantLetter(u32 n) {
    return char('A' + GameServices::Bridge::RandomRange(0, n));
}

// A default fader has a null set, which marks it free for FadeAudioVolume and skipped by Update.
void AudioManagerQZ::ResetFaders() {
    for (AudioVolumeFader& fader : m_Faders)
        fader = AudioVolumeFader();
}

// New cues of this category are created at the stored 1.0; listed assets still present are set to
// 1.0 at once.
void AudioManagerQZ::ResetCategoryVolume(int category) {
    AudioCategory& list = m_Categories[Index(category)];
    list.volume = 1.0f;
    for (const TString<char>& name : list.names)
        if (HasAsset(name))
            Audio::SetVolume(m_Set, name, 1.0f);
}

// Takes the first slot that is free or already fading this name.
void AudioManagerQZ::FadeAudioVolume(const TString<char>& name, f32 from, f32 to, bool stopAtEnd) {
    AudioVolumeFader* fader = nullptr;
    for (AudioVolumeFader& candidate : m_Faders)
        if (!candidate.set || candidate.name == name) {
            fader = &candidate;
            break;
        }
    if (!fader) {
        AGReport(
            "AudioManager::FadeAudioVolume -> All the audio volume faders are already in use, you need to create "
            "more !!!");
        return;
    }
    *fader = AudioVolumeFader();
    from = Clamp01(from);
    to = Clamp01(to);
    if (from == to || !HasAsset(name))
        return;
    fader->name = name;
    fader->set = m_Set;
    fader->current = from;
    fader->target = to;
    fader->stopAtEnd = stopAtEnd;
    // Step per millisecond: fading 0 to 1 gives 1/3000, so the fade ends after 3000 ms of dt.
    fader->step = (to - from) / kFadeMs;
    Audio::SetVolume(m_Set, name, from);
}

// Each live fader moves by dt times its step. Fading 1 to 0 with dt 1000 writes about 0.667, then
// 0.333, and on the third call reaches or passes 0, writes exactly 0, stops the sound if asked,
// and frees the slot.
void AudioManagerQZ::Update(u32 dt) {
    for (AudioVolumeFader& fader : m_Faders) {
        if (!fader.set)
            continue;
        // Someone else set the volume (or took the sound away): the fade gives way.
        if (!fader.set->FindAudioAsset(fader.name) || Audio::GetVolume(fader.set, fader.name) != fader.current) {
            fader = AudioVolumeFader();
            continue;
        }
        f32 next = Clamp01(fader.current + f32(dt) * fader.step);
        const f32 target = Clamp01(fader.target);
        // The step is never zero, because equal ends are refused when the fade starts, so its sign
        // gives the direction.
        const bool done = fader.step > 0.0f ? next >= target : next <= target;
        // Float steps rarely land on the target: the step that reaches or passes it stops there.
        if (done)
            next = target;
        fader.current = next;
        Audio::SetVolume(fader.set, fader.name, fader.current);
        if (done) {
            if (fader.stopAtEnd)
                Audio::Stop(fader.set, fader.name);
            fader = AudioVolumeFader();
        }
    }
}

// Plays the asset prepared in onInitialize; nothing is created or listed.
void AudioManagerQZ::PlayCrowdNoise() {
    Audio::Play(m_Set, kCrowdCues[kCrowdNoise]);
}

void AudioManagerQZ::PlayCrowdLose() {
    Audio::Play(m_Set, kCrowdCues[kCrowdLose]);
}

// Fades from the current volume to silence and then stops; nothing happens when the loop is not
// playing.
void AudioManagerQZ::FadeOutCrowdLoud() {
    if (Audio::IsPlaying(m_Set, kCrowdCues[kCrowdLoud]))
        FadeAudioVolume(kCrowdCues[kCrowdLoud], Audio::GetVolume(m_Set, kCrowdCues[kCrowdLoud]), 0.0f, true);
}

void AudioManagerQZ::FadeOutCrowdMedium() {
    if (Audio::IsPlaying(m_Set, kCrowdCues[kCrowdMedium]))
        FadeAudioVolume(kCrowdCues[kCrowdMedium], Audio::GetVolume(m_Set, kCrowdCues[kCrowdMedium]), 0.0f, true);
}

// Loud fades out while medium plays and rises from its current volume to the crowd category's
// volume. After an earlier fade-out it is at 0 and rises again; if it is already at the target, no
// fade starts.
void AudioManagerQZ::StartCrowdMedium() {
    FadeOutCrowdLoud();
    Audio::Play(m_Set, kCrowdCues[kCrowdMedium]);
    FadeAudioVolume(kCrowdCues[kCrowdMedium], Audio::GetVolume(m_Set, kCrowdCues[kCrowdMedium]),
                    m_Categories[kCrowd].volume, false);
}

// Mirror of StartCrowdMedium with the loops swapped.
void AudioManagerQZ::StartCrowdLoud() {
    FadeOutCrowdMedium();
    Audio::Play(m_Set, kCrowdCues[kCrowdLoud]);
    FadeAudioVolume(kCrowdCues[kCrowdLoud], Audio::GetVolume(m_Set, kCrowdCues[kCrowdLoud]),
                    m_Categories[kCrowd].volume, false);
}

// Noise and lose are left alone.
void AudioManagerQZ::StopCrowd() {
    FadeOutCrowdLoud();
    FadeOutCrowdMedium();
}

// The cue comes from SetCrowdCue. "CrowdNoise" or an empty or unknown cue is only reported, and
// the cue is emptied either way, so a repeated call without a new SetCrowdCue just reports.
void AudioManagerQZ::StartCrowdAnswer() {
    if (m_CrowdCue == kCrowdCues[kCrowdMedium])
        StartCrowdMedium();
    else if (m_CrowdCue == kCrowdCues[kCrowdLoud])
        StartCrowdLoud();
    else if (m_CrowdCue == kCrowdCues[kCrowdLose])
        PlayCrowdLose();
    else
        AGReport("No crowd is currently set.");
    m_CrowdCue = "";
}

}  // namespace QZ2011
