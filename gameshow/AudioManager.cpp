/*
 * Plays named sounds in the running level's set. Each sound's audio asset is created on first use,
 * and its volume group is chosen from an audio type. The button-press and menu-music helpers pass
 * fixed settings to the same path.
 */
#include "gameshow/AudioManager.h"

#include "engine/core/AGLog.h"
#include "gameservices/bridge/systems/AudioProcessingSystem.h"
#include "gameservices/entities/Set.h"
#include "gameservices/game/GameFlowServices.h"

namespace GameShow {

using GameServices::Bridge::AudioProcessingSystem;

AudioManager& AudioManager::Instance() {
    static AudioManager instance;
    return instance;
}

// Audio types 0 and 2 map to groups 0 and 2, while 1 and 3 both map to group 1. Any other type is
// reported and falls back to group 0.
u32 AudioManager::VolumeGroup(i32 audioType) {
    switch (audioType) {
    case 0:
        return 0;
    case 1:
        return 1;
    case 2:
        return 2;
    case 3:
        return 1;
    default:
        AGReport("Unknownaudio type.");
        return 0;
    }
}

void AudioManager::PlaySound(const TString<char>& name, u32 stream, u32 category, i32 audioType) {
    GameServices::KorvoGame::ICurrentGame* game = GameServices::KorvoGame::ICurrentGame::Get();
    // Without a game or a running level, the sound is reported and not played.
    GameServices::Entities::Set* set = game ? game->GetCurrentLevel() : nullptr;
    if (!set) {
        AGReport("AudioManager::PlaySound: no level runs for %s", name.c_str());
        return;
    }
    PlaySound(set, name, stream, category, audioType);
}

void AudioManager::PlaySound(GameServices::Entities::Set* set, const TString<char>& name, u32 stream, u32 category,
                             i32 audioType) {
    if (!set)
        return;
    // Made once per set: a sound whose file cannot be opened never loads, and asking again
    // for every press would take a new pooled asset each time.
    if (!set->FindAudioAsset(name)) {
        // The name serves as both arguments, and nonzero stream and category values act as flags.
        // When creation fails, nothing plays.
        if (!AudioProcessingSystem::CreateAudioAsset(set, name, name, 1.0f, stream != 0, category != 0))
            return;
        // The group is set only when the asset is created, so later calls with another audio type
        // keep the first group.
        AudioProcessingSystem::SetCategory(set, name, VolumeGroup(audioType));
    }
    AudioProcessingSystem::Play(set, name);
}

void AudioManager::PlayButtonPress() {
    // Audio type 2 files the click in volume group 2.
    PlaySound(kButtonPressSound, kButtonPressStreamed, 0, 2);
}

void AudioManager::PlayMenuMusic() {
    // Audio type 0 files the music in volume group 0, and category 1 is passed as a true flag.
    PlaySound(kMenuMusic, kMenuMusicStreamed, 1, 0);
}

}  // namespace GameShow
