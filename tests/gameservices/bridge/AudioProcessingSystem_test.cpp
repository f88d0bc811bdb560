/*
 * Exercises the bridge's audio and video asset systems against pooled assets, rendered sound
 * output and a fake video player. Each fixture takes assets from a factory pool of fixed size,
 * attaches file data, lists them in a level set, and tears down with the system's Cleanup before
 * clearing the set. Audio tests drive Initialize, Update and the name-based calls, then check
 * engine sound state bits, the energy of rendered samples, log lines and pool slots. Video tests
 * compare the exact sequence of calls the player recorded.
 */
#include "gameservices/bridge/systems/AudioProcessingSystem.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/audio/AGAudioStream.h"
#include "gameservices/bridge/FileSystem.h"
#include "gameservices/bridge/systems/VideoProcessingSystem.h"
#include "gameservices/entities/Set.h"
#include "gameservices/game/RenderableModelData.h"
#include "tests/support/AudioTestFixture.h"
#include "tests/support/FakeVideoPlayer.h"
#include "tests/support/LogCapture.h"
#include "tests/support/PoolSetup.h"

using namespace GameServices::Entities;
using Audio = GameServices::Bridge::AudioProcessingSystem;
using Video = GameServices::Bridge::VideoProcessingSystem;
using GameServices::Bridge::FileSystem;
using Calls = std::vector<std::string>;

// Fixture whose pool holds three audio assets, so a fourth live asset in one test finds no slot.
class AudioSystem : public AudioFixture {
protected:
    AudioSystem() {
        // One second of a 440 Hz mono tone at 44100 Hz, long enough to still sound through the
        // 2205-sample render in the first test.
        AddSound("tone", authoring::EncodeOggVorbis(authoring::MakeTone(440, 44100, 44100, 1, 0.5)));
        // Only 2000 samples, about 45 ms, so a 4410-sample render runs past its end and can fire
        // an end callback.
        AddSound("blip", authoring::EncodeOggVorbis(authoring::MakeTone(880, 2000, 44100, 1, 0.5)));
        // Added as a stream, unlike the two sounds above, so an asset marked streamed over it gets
        // an AGAudioStream.
        AddStream("music", authoring::EncodeOggVorbis(authoring::MakeTone(220, 44100, 44100, 1, 0.5)));
        Mount();
        LoadCapacities(params, {{"FactoryAudioAsset", 3}});
        GameAudioAssetFactory::Instance()->RegisterAudioAssetFactory();
    }
    // Cleanup takes the set, so it runs while the set still lists the assets whose engine data it
    // lets go of.
    ~AudioSystem() override {
        Audio::Cleanup(&set);
        set.Clear();
    }
    // Takes a pool slot, sets the flags the system reads at Initialize, attaches file data under
    // Sounds/ and lists the asset in the set; every asset gets volume 0.25.
    AudioAsset* Asset(const char* name, const char* file, bool playing, bool streamed = false, bool looped = true) {
        AudioAsset* asset = GameAudioAssetFactory::Instance()->GetDefaultFactory()->Alloc();
        asset->Name = name, asset->m_IsPlaying = playing, asset->m_Streamed = streamed, asset->m_Looped = looped;
        asset->m_Volume = 0.25f;
        Audio::SetAudioData(*asset, GameServices::Bridge::AudioData(file, "Sounds/"));
        set.m_AudioAssets.push_back(asset);
        return asset;
    }
    bool Playing(const char* name) { return Audio::IsPlaying(&set, name); }
    u32 State(const AudioAsset* asset) { return Audio::GetEngineSound(*asset)->GetState(); }

    TempDir params;
    Set set{"level"};
};

TEST_F(AudioSystem, SetUpOpensTheLowerCasedNameAndTheFirstUpdatePlaysAsSetUp) {
    AudioAsset* tone = Asset("tone", "TONE.Snd", true);
    AudioAsset* music = Asset("music", "Music.snd", false, true, false);
    Audio::Initialize(&set);
    EXPECT_EQ(tone->VolatileDatas.GetAudioData()->m_FileName, "tone.snd");
    EXPECT_NE(dynamic_cast<AGAudioStream*>(Audio::GetEngineSound(*music)), nullptr);
    EXPECT_FLOAT_EQ(Audio::GetVolume(&set, "tone"), 0.25f);
    EXPECT_EQ(State(tone) & AGAudioPlayerImpl::kLoop, AGAudioPlayerImpl::kLoop);
    EXPECT_EQ(State(music) & AGAudioPlayerImpl::kLoop, 0u);
    // 2205 samples are 50 ms at 44100 Hz; only the looped tone was set up playing, so its energy
    // lifts the RMS above 0.01.
    EXPECT_GT(Rms(Render(2205), 0), 0.01);
    // The first update puts both back as set up; later ones leave the game's changes alone.
    for (bool first : {true, false}) {
        Audio::Play(&set, "music");
        Audio::Stop(&set, "tone");
        Audio::Update(&set);
        // Trace: on the first pass the update undoes Play and Stop, giving (false, true); on the
        // second the same calls stand, giving (true, false).
        EXPECT_EQ(std::pair(Playing("music"), Playing("tone")), std::pair(!first, first));
    }
    Audio::SetCategory(&set, "tone", 1);
    EXPECT_EQ(Audio::GetEngineSound(*tone)->GetPlayer()->GetCategory(), 1u);
}

TEST_F(AudioSystem, MissingNamesAreReportedAndAnswerNothing) {
    Asset("tone", "TONE.Snd", true);
    Audio::Initialize(&set);
    const std::function<void()> calls[] = {
        [&] { Audio::Play(&set, "ghost"); },
        [&] { Audio::Stop(&set, "ghost"); },
        [&] { EXPECT_FALSE(Audio::IsPlaying(&set, "ghost")); },
        [&] { Audio::SetVolume(&set, "ghost", 0.3f); },
        [&] { EXPECT_EQ(Audio::GetVolume(&set, "ghost"), 0.0f); },
        [&] { Audio::SetCategory(&set, "ghost", 2); },
        [&] { Audio::SetEndCallback(&set, "ghost", FinishCounter::Handler, nullptr); },
        [&] { Audio::ClearEndCallback(&set, "ghost"); },
        [&] { Audio::DestroyAudioAsset(&set, "ghost"); }};
    // A fresh capture per call, so one call's log line cannot satisfy the next call's check.
    for (const auto& call : calls) {
        LogCapture log;
        call();
        // The pointer difference is the index of the failing lambda, printed if the check fails.
        EXPECT_TRUE(log.Contains("FindAudioAsset failed ghost")) << &call - calls;
    }
    LogCapture log;
    // IsLoaded is the one lookup that logs nothing for an unknown name.
    EXPECT_TRUE(!Audio::IsLoaded(&set, "ghost") && log.Lines().empty());
}

TEST_F(AudioSystem, SecondSetUpStopsTheFirstSoundAndEndCallbacksFollowTheName) {
    Asset("tone", "tone.snd", true);
    Audio::Initialize(&set);
    LogCapture log;
    // Initialize again without Cleanup in between; the log check shows this is reported.
    Audio::Initialize(&set);
    EXPECT_TRUE(log.Contains("call AudioProcessingSystem::Cleanup(..) before!"));
    Audio::Stop(&set, "tone");
    // The first render after Stop is discarded; only the next buffer is expected to be silent.
    Render(2205);
    EXPECT_EQ(Rms(Render(2205), 0), 0.0);

    // blip is neither playing nor looped, so one Play ends inside the 4410-sample render below.
    Asset("blip", "blip.snd", false, false, false);
    Audio::Initialize(&set);
    FinishCounter ended;
    Audio::SetEndCallback(&set, "blip", FinishCounter::Handler, &ended);
    // Pass one fires the callback as blip ends and then clears it; pass two plays with no
    // callback, so the count stays at one.
    for (int i = 0; i < 2; ++i) {
        Audio::Play(&set, "blip");
        Render(4410);
        Audio::ClearEndCallback(&set, "blip");
    }
    EXPECT_EQ(ended.calls, 1);
}

TEST_F(AudioSystem, CreatedAssetsStartStoppedAndEveryAssetGivesItsSlotsBack) {
    // AudioData objects alive before the test; after Cleanup the count must be back at this value.
    const i32 liveBefore = GameServices::Bridge::AudioData::GetLiveCount();
    Asset("tone", "tone.snd", true);
    Audio::Initialize(&set);
    // Made assets are opened at once, hence kOpen; the last flag sets looping, as the kLoop check
    // shows.
    AudioAsset* made = Audio::CreateAudioAsset(&set, "made", "Blip.SND", 0.5f, false, true);
    ASSERT_EQ(set.FindAudioAsset("made"), made);
    EXPECT_EQ(State(made) & (AGAudioPlayerImpl::kLoop | AGAudioPlayerImpl::kOpen),
              AGAudioPlayerImpl::kLoop | AGAudioPlayerImpl::kOpen);
    Audio::Update(&set);
    EXPECT_FALSE(Playing("made"));
    // The level's first update leaves a made asset's state to its maker.
    AudioAsset* played = Audio::CreateAudioAsset(&set, "played", "blip.snd", 1.0f, false, false);
    Audio::Play(&set, "played");
    Audio::Update(&set);
    EXPECT_TRUE(Playing("played"));
    Audio::DestroyAudioAsset(&set, "played");
    // Destroying hands back the asset's volatile data along with its pool slot.
    EXPECT_EQ(played->VolatileDatas.Count(), 0u);
    // played gave its slot back, so tone, made and third now fill all three.
    ASSERT_NE(Audio::CreateAudioAsset(&set, "third", "music.snd", 1.0f, true, false), nullptr);
    EXPECT_EQ(Audio::CreateAudioAsset(&set, "fourth", "tone.snd", 1.0f, false, false), nullptr);  // pool empty
    Audio::DestroyAudioAsset(&set, "made");
    EXPECT_EQ(set.FindAudioAsset("made"), nullptr);
    EXPECT_NE(Audio::CreateAudioAsset(&set, "again", "tone.snd", 1.0f, false, false), nullptr);  // back in the pool
    Audio::Cleanup(&set);
    for (const AudioAsset* asset : set.m_AudioAssets)
        EXPECT_EQ(asset->VolatileDatas.Count(), 0u);
    // Equal counts show every AudioData taken by Initialize and CreateAudioAsset was freed.
    EXPECT_EQ(GameServices::Bridge::AudioData::GetLiveCount(), liveBefore);
}

// The pools allow two video assets, and the fake player records each call as a string that Take
// returns and clears.
class VideoSystem : public ::testing::Test {
protected:
    VideoSystem() {
        RegisterTestPools(dir);  // two video assets
        // Paths are lower-cased with the root, so Root/ shows as root/ in the player's open calls.
        FileSystem::SetRootPath("Root/");
    }
    ~VideoSystem() override {
        Video::Cleanup(&set);
        set.Clear();
        FileSystem::Destroy();
    }
    // Assets start stopped and not reset, at volume 0.5, which reaches the player as volume 50.
    VideoAsset* Asset(const char* name, const char* file, bool looped, bool fullScreen) {
        VideoAsset* asset = GameVideoAssetFactory::Instance()->GetDefaultFactory()->Alloc();
        asset->Name = name, asset->m_IsLooped = looped, asset->m_IsFullScreen = fullScreen;
        asset->m_IsPlaying = asset->m_Reset = false, asset->m_Volume = 0.5f;
        Video::SetVideoData(*asset, GameServices::Bridge::VideoData(file, "Video/"));
        set.m_VideoAssets.push_back(asset);
        return asset;
    }

    TempDir dir;
    Set set{"level"};
    FakeVideoPlayerScope scope;
    FakeVideoPlayer& player = *scope.player;
};

TEST_F(VideoSystem, PlayStopsTheVideoPlayingAndOpensFromTheVideoFolder) {
    VideoAsset* intro = Asset("intro", "Intro.VID", false, false);
    Asset("logo", "logo.vid", true, true);
    Video::PlayVideo(&set, "intro");
    EXPECT_TRUE(intro->m_IsPlaying);
    Video::PlayVideo(&set, "logo");
    FileSystem::UsePackages();  // videos keep their folder
    Video::PlayVideo(&set, "intro");
    // Each play stops what runs before opening; looped assets play loop, full-screen ones open
    // with full, and in package mode videos still open from the video folder on disk.
    EXPECT_EQ(player.Take(), (Calls{"open root/video/intro.vid", "play once", "stop", "open root/video/logo.vid full",
                                    "play loop", "stop", "open root/video/intro.vid", "play once"}));
    LogCapture log;
    Video::PlayVideo(&set, "ghost");
    Video::DestroyVideoAsset(&set, "ghost");
    // Both unknown-name calls log the same line and make no player call.
    EXPECT_EQ(log.Lines(), Calls(2, " this video asset name does not exist in the levels file"));
    EXPECT_TRUE(player.Take().empty());
}

TEST_F(VideoSystem, UpdateHandlersAndPause) {
    // A new asset gives the stopped player its volume and loop flag, once.
    VideoAsset* clip = Asset("clip", "a.vid", true, false);
    Video::Initialize(&set);
    EXPECT_FALSE(Video::GetPlayerLoop());
    // While the player reports playing, Update leaves the new asset alone and sets no reset.
    player.state = AGVideoPlayerImpl::kStatePlaying;
    Video::Update(&set);
    EXPECT_FALSE(clip->m_Reset);
    player.state = AGVideoPlayerImpl::kStateClosed;
    // Two updates with the player closed: the volume is passed on only once and the loop flag is
    // taken.
    Video::Update(&set);
    Video::Update(&set);
    EXPECT_EQ(player.Take(), (Calls{"volume 50"}));
    EXPECT_TRUE(Video::GetPlayerLoop());

    // Removing one end handler silences every handler until one is added again.
    FinishCounter a, b;
    FDelegate<FinishCounter> da(&a, &FinishCounter::OnFinish), db(&b, &FinishCounter::OnFinish);
    // Trace: pass one gives a=1, then silence; pass two adds db, b=1, then removing da silences;
    // pass three adds da, both fire (a=2, b=2), then removing db silences; so 2*10+2=22.
    for (auto [add, remove] : {std::pair{&da, &da}, {&db, &da}, {&da, &db}}) {
        Video::AddVideoEndHandler(add);
        player.End();
        Video::RemoveVideoEndHandler(remove);
        player.End();
    }
    EXPECT_EQ(a.calls * 10 + b.calls, 22);

    SilentAudioScope audio;
    Video::PauseAudioAndVideo(true);
    Video::PauseAudioAndVideo(false);
    // Pausing and resuming also pause the audio, whose pause depth ends back at 0.
    EXPECT_EQ(std::pair(audio.Impl().PauseDepth(), player.Take()), std::pair(0u, Calls{"pause", "resume"}));
}

TEST_F(VideoSystem, CreatedAssetsPlayAndEveryAssetGivesItsDataBack) {
    VideoAsset* made = Video::CreateVideoAsset(&set, "made", "Clip.VID");
    ASSERT_EQ(set.FindVideoAsset("made"), made);
    EXPECT_TRUE(made->m_Volume == 1.0f && made->m_IsLooped && made->m_IsPlaying && !made->m_IsFullScreen);
    EXPECT_EQ(player.Take(), (Calls{"open root/video/clip.vid", "play loop"}));
    Asset("other", "b.vid", false, false);
    // made and other hold both pool slots.
    EXPECT_EQ(Video::CreateVideoAsset(&set, "third", "c.vid"), nullptr);  // the pool is empty
    Video::DestroyVideoAsset(&set, "made");
    EXPECT_EQ(made->VolatileDatas.Count(), 0u);
    EXPECT_NE(Video::CreateVideoAsset(&set, "again", "c.vid"), nullptr);  // back in the pool
    Video::Cleanup(&set);
    // Cleanup gives back the data of both listed assets, the helper-made one and the one created
    // again.
    EXPECT_EQ(set.m_VideoAssets[0]->VolatileDatas.Count() + set.m_VideoAssets[1]->VolatileDatas.Count(), 0u);
}
