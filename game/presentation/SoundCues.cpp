// The show's sound cues: one row each, played through PlayCue and, for the host's lines, a
// hold on the running sequence.
#include <algorithm>
#include <iterator>

#include "engine/core/AGLog.h"
#include "game/QZ2011GameContext.h"
#include "game/presentation/AudioManagerQZ.h"

namespace QZ2011 {

namespace {

using Cue = AudioManagerQZ::Cue;
// One-letter aliases keep the category column of kCues short.
constexpr u8 Mu = AudioManagerQZ::kMusic;
constexpr u8 V = AudioManagerQZ::kVoice;
constexpr u8 S = AudioManagerQZ::kSfx;

// sound, variants, category, streamed, looped, stops its category first, holds the sequence
constexpr AudioManagerQZ::CueRow kCues[] = {
    {"music_intro.snd", 0, Mu, true, false, false, false},
    {"intro.snd", 0, V, false, false, true, true},
    {"family1intro", 3, V, false, false, true, true},
    {"Family2Intro", 3, V, false, false, true, true},
    {"round1", 3, V, true, false, true, true},
    {"round2", 3, V, true, false, true, true},
    {"round3", 3, V, true, false, true, true},
    {"round4", 3, V, true, false, true, true},
    {"faceoff", 6, V, false, false, false, true},
    {"fastmoneyreveal1.snd", 0, V, false, false, true, false},
    {"fastmoneyreveal2.snd", 0, V, false, false, true, false},
    {"fastmoneyreveal3.snd", 0, V, false, false, true, false},
    {"fastmoneyreveal4.snd", 0, V, false, false, false, false},
    {"fastmoneyreveal5.snd", 0, V, false, false, true, false},
    {"faceoffquestion1.snd", 0, V, false, false, false, true},
    {"faceoffquestion2.snd", 0, V, false, false, true, true},
    {"faceoffquestion3.snd", 0, V, false, false, true, true},
    {"faceoffquestion4.snd", 0, V, false, false, true, true},
    {"faceoffquestion5.snd", 0, V, false, false, true, true},
    {"faceoffquestion6.snd", 0, V, false, false, true, true},
    {"faceoffquestion7.snd", 0, V, false, false, true, true},
    {"faceoffquestion8.snd", 0, V, false, false, true, true},
    {"20kwin.snd", 0, V, false, false, true, false},
    {"ending.snd", 0, V, false, false, true, true},
    {"normalwin.snd", 0, V, true, false, true, false},
    {"fastmoney", 3, V, false, false, true, true},
    {"fastmoneypart1.snd", 0, V, true, false, true, true},
    {"fastmoneypart2.snd", 0, V, true, false, true, true},
    {"answer", 7, V, false, false, true, true},
    {"controlspinpass", 6, V, false, false, true, true},
    {"answerreveal", 11, V, false, false, true, true},
    {"sfx_podiumbuzzer.snd", 0, S, false, false, true, true},
    {"revealother1.snd", 0, V, false, false, false, true},
    {"revealother2.snd", 0, V, false, false, false, true},
    {"revealother3.snd", 0, V, false, false, false, true},
    {"revealother4.snd", 0, V, false, false, false, true},
    {"revealother5.snd", 0, V, false, false, false, true},
    {"revealother6.snd", 0, V, false, false, false, true},
    {"revealother7.snd", 0, V, false, false, false, true},
    {"revealother8.snd", 0, V, false, false, false, true},
    {"sfx_answerreveal.snd", 0, S, false, false, true, false},
    {"answerok", 6, V, false, false, true, true},
    {"wonround", 4, V, false, false, true, true},
    {"sfx_strike.snd", 0, S, false, false, true, false},
    {"stealfailure.snd", 0, V, false, false, true, true},
    {"revealothers", 5, V, false, false, true, true},
    {"revealothersA.snd", 0, V, false, false, true, false},
    {"stealsuccess.snd", 0, V, false, false, true, true},
    {"receivedstrikebadanswer", 7, V, false, false, true, true},
    {"recievedstriketimeout", 2, V, false, false, true, true},
    {"answertwostrikes", 5, V, false, false, true, true},
    {"recievedthirdstrike", 4, V, false, false, true, true},
    {"roundsuddendeath", 3, V, true, false, true, true},
    {"familycontrols", 5, V, false, false, true, true},
    {"chancetosteal", 5, V, false, false, true, true},
    {"Music_Countdown.loop.snd", 0, Mu, true, true, false, false},
    {"music_faceoff.snd", 0, Mu, true, false, true, false},
    {"music_endround.snd", 0, Mu, false, false, true, false},
    {"FaceOffBetterAnswer", 5, V, false, false, true, true},
    {"SFX_FM_DupeAnswer.snd", 0, S, false, false, true, false},
    {"SFX_EndClock.snd", 0, S, false, false, true, false},
    {"SFX_FM_Result.snd", 0, S, false, false, true, false},
    {"SFX_FM_Result0.snd", 0, S, false, false, true, false},
    {"SFX_FM_Reveal.snd", 0, S, false, false, true, false},
    {"tutorialflow", 0, V, false, false, true, false},
    {"", 0, V, true, false, true, false},
};
// The table has one row per Cue enumerator, in enum order. Row indexes it without a check, so
// every Cue below Count has a row.
static_assert(std::size(kCues) == size_t(Cue::Count));

// The computer family by decade (70s to 00s) and difficulty (easy to hard).
constexpr const char* kComputerFamilies[4][3] = {
    {"AiFamily_theWendle", "AiFamily_theBrask", "AiFamily_theGimbrel"},
    {"AiFamily_theTassley", "AiFamily_theOlvira", "AiFamily_theKelvish"},
    {"AiFamily_theZandor", "AiFamily_thePellory", "AiFamily_theVassen"},
    {"AiFamily_theIdwyn", "AiFamily_theLunmark", "AiFamily_theQuessel"},
};

// Tutorial pages run from 0 to this value inclusive, seven sounds in all.
constexpr u32 kLastTutorialPage = 6;

}  // namespace

// No bounds check is made here. Callers pass a real enumerator, and SoundsOf checks for
// out-of-range values itself.
const AudioManagerQZ::CueRow& AudioManagerQZ::Row(Cue cue) {
    return kCues[size_t(cue)];
}

// Lists the files a cue can play, each paired with its cue name and streaming flag. An
// out-of-range cue gives an empty list.
std::vector<AudioManagerQZ::CueSound> AudioManagerQZ::SoundsOf(Cue cue) {
    std::vector<CueSound> sounds;
    if (size_t(cue) >= size_t(Cue::Count))
        return sounds;
    const CueRow& row = Row(cue);
    const std::string base = row.sound;
    // The name drops a trailing ".snd": "intro.snd" becomes "intro", while "faceoff" keeps its
    // name.
    const std::string name = base.ends_with(".snd") ? base.substr(0, base.size() - 4) : base;
    // The tutorial flow gives one file per page: "tutorialflow0.snd" to "tutorialflow6.snd", all
    // named "tutorialflow".
    if (cue == Cue::TutorialFlow) {
        for (u32 page = 0; page <= kLastTutorialPage; ++page)
            sounds.push_back({name, base + std::to_string(page) + ".snd", row.streamed});
    } else if (row.variants) {
        for (u8 letter = 0; letter < row.variants; ++letter)
            sounds.push_back({name, base + char('A' + letter) + ".snd", row.streamed});
    } else if (!base.empty()) {
        sounds.push_back({name, base, row.streamed});
    }
    // The two-player intro also lists the twelve computer-family files, each under its own name,
    // for the one-player intro below.
    if (cue == Cue::Family2Intro)
        for (const auto& decade : kComputerFamilies)
            for (const char* family : decade)
                sounds.push_back({family, std::string(family) + ".snd", row.streamed});
    return sounds;
}

// Every cue's files in enum order, followed by the crowd sounds, with duplicates removed.
std::vector<AudioManagerQZ::CueSound> AudioManagerQZ::CueSounds() {
    std::vector<CueSound> sounds;
    for (size_t cue = 0; cue < size_t(Cue::Count); ++cue)
        for (CueSound& sound : SoundsOf(Cue(cue)))
            sounds.push_back(std::move(sound));
    AppendCrowdSounds(sounds);
    // Two cues may play one sound: list it once, with the first cue.
    std::vector<CueSound> unique;
    // Entries are compared by name alone. The first entry with each name is kept, and a later one
    // with the same name is dropped even if its file differs.
    for (CueSound& sound : sounds)
        if (std::none_of(unique.begin(), unique.end(), [&](const CueSound& u) { return u.name == sound.name; }))
            unique.push_back(std::move(sound));
    return unique;
}

// The sound plays with its row's category, streaming, looping and stop-category flags. A holding
// row then pauses the running sequence on that same name.
void AudioManagerQZ::PlayNamed(Cue cue, const TString<char>& name) {
    const CueRow& row = Row(cue);
    PlayCue(name, row.category, row.streamed, row.looped, row.stopsCategory);
    if (row.holds)
        AudioPauseSequence(name);
}

// A row without variants plays its sound as written. With variants, one letter from
// RandomVariantLetter and ".snd" are appended, so "round1" becomes something like "round1B.snd".
void AudioManagerQZ::Play(Cue cue) {
    const CueRow& row = Row(cue);
    TString<char> name(row.sound);
    if (row.variants) {
        const char letter[2] = {RandomVariantLetter(row.variants), '\0'};
        name += letter;
        name += ".snd";
    }
    PlayNamed(cue, name);
}

// In a two-player game a random "Family2Intro" variant plays. Otherwise the computer family of the
// decade and difficulty plays: decade 1 with difficulty 2 gives "AiFamily_theKelvish.snd".
void AudioManagerQZ::PlayFamily2Intro() {
    const QZ2011GameContext* context = QZ2011GameContext::Current();
    if (context && context->m_TwoPlayers == 1) {
        Play(Cue::Family2Intro);
        return;
    }
    // Out of the table the base is empty: ".snd", which no package holds.
    TString<char> name;
    // Both indexes are checked against the table's 4 by 3 bounds before use.
    if (context && context->m_Decade < 4 && context->m_Difficulty < 3)
        name = kComputerFamilies[context->m_Decade][context->m_Difficulty];
    PlayNamed(Cue::Family2Intro, name + ".snd");
}

// The better-answer line is used only when an answer has been given and the face-off has no winner
// yet. Every other case falls back to PlayAnswer.
void AudioManagerQZ::PlayFaceOffBetterAnswer() {
    const QZ2011GameContext* context = QZ2011GameContext::Current();
    if (context && context->m_LastAnswerIndex != -1 && context->m_FaceOffWinner == -1)
        Play(Cue::FaceOffBetterAnswer);
    else
        PlayAnswer();
}

// The stored cue is cleared first, so a page past the last leaves it empty and plays nothing.
void AudioManagerQZ::PlayTutorialFlow(u32 page) {
    m_TutorialCue = "";
    if (page > kLastTutorialPage)
        return;
    // Page 3 gives "tutorialflow3.snd". The name is kept in m_TutorialCue after it plays.
    m_TutorialCue = TString<char>(Row(Cue::TutorialFlow).sound) + TString<char>::FromUnsigned(page) + ".snd";
    PlayNamed(Cue::TutorialFlow, m_TutorialCue);
}

// The voice file comes from VoiceSound and plays with the Voice cue's flags, including its hold on
// the sequence.
void AudioManagerQZ::PlayVoice(const TString<char>& name) {
    PlayNamed(Cue::Voice, VoiceSound(name));
}

// Stopping uses the same VoiceSound name, so it stops the file PlayVoice started for that name.
void AudioManagerQZ::StopVoice(const TString<char>& name) {
    StopCue(VoiceSound(name), kVoice);
}

// Stops the countdown row's sound by its exact name within the music category.
void AudioManagerQZ::StopCountdownMusic() {
    StopCue(Row(Cue::CountdownMusic).sound, kMusic);
}

}  // namespace QZ2011
