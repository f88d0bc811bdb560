/*
 * Turns level-transition records read through ISerialization into LevelTransition objects.
 * sLevelTransitions holds the list of records. Each sLevelTransition either points to another file
 * through its filename attribute or carries its own fields. The LevelTransition constructor copies
 * one record, builds its Level, and maps the status words to numbers through convertStatus.
 */
#include "gameservices/game/LevelTransition.h"

#include "engine/core/AGLog.h"

namespace GameServices::KorvoGame {

using Utilities::ISerialization;

void sLevelStatus::Serialize(ISerialization& s) {
    s.SerializeInt("LevelId", LevelId, 0);
    s.SerializeString("Status", Status, TString<char>());
}

void sLevelTransition::Serialize(ISerialization& s) {
    const TString<char> empty;
    s.SetAttributeMode(true);
    s.SerializeString("filename", FileName, empty);
    s.SetAttributeMode(false);
    // A record with a filename stops here, so none of its other fields are read or written and
    // they keep whatever they held.
    if (!FileName.IsEmpty())
        return;
    s.SerializeString("LevelNameId", LevelNameId, empty);
    s.SerializeString("LevelFileName", LevelFileName, empty);
    s.SerializeString("Status", Status, empty);
    s.SerializeInt("LevelTransitionId", LevelTransitionId, 0);
    s.SerializeString("LoadingSceenId", LoadingSceenId, empty);
    s.SerializeString("OpeningSceenId", OpeningSceenId, empty);
    s.SerializeString("RunningSceenId", RunningSceenId, empty);
    s.SerializeString("ClosingSceenId", ClosingSceenId, empty);
    s.SerializeInt("NextLevelTransitionId", NextLevelTransitionId, 0);
    s.SerializeObject("StatusModifiers", StatusModifiers, true);
}

void sLevelTransitions::Serialize(ISerialization& s) {
    s.SerializeObject("Levels", Levels, true);
}

namespace {

// Returns null for an empty id, so an absent screen is shown by a null pointer rather than by an
// empty string.
std::unique_ptr<TString<char>> ScreenName(const TString<char>& text) {
    return text.IsEmpty() ? nullptr : std::make_unique<TString<char>>(text);
}

}  // namespace

LevelTransition::LevelTransition(const sLevelTransition& record)
    : m_Id(record.LevelTransitionId),
      m_Name(record.LevelNameId),
      m_FileName(record.LevelFileName),
      m_NextId(record.NextLevelTransitionId),
      m_LoadingScreen(ScreenName(record.LoadingSceenId)),
      m_OpeningScreen(ScreenName(record.OpeningSceenId)),
      m_RunningScreen(ScreenName(record.RunningSceenId)),
      m_ClosingScreen(ScreenName(record.ClosingSceenId)),
      m_Level(std::make_unique<Entities::Level>(record.LevelNameId, record.LevelFileName)),
      m_Status(convertStatus(record.Status)) {
    // The Level gets the same numeric status as the transition, including kStatusInvalid when the
    // status word was not recognized.
    m_Level->SetStatus(u32(m_Status));
    m_StatusModifiers.reserve(record.StatusModifiers.size());
    // Each modifier keeps its level id and its converted status, in the order the record lists
    // them.
    for (const sLevelStatus& modifier : record.StatusModifiers)
        m_StatusModifiers.push_back({modifier.LevelId, convertStatus(modifier.Status)});
}

LevelTransition::~LevelTransition() = default;

// Matches case-insensitively by lower-casing the word first, so "Unlock" and "UNLOCK" both give
// kUnlock. Only the spelling "lock_suprise" gives kLockSurprise.
i32 LevelTransition::convertStatus(const TString<char>& word) {
    static const struct {
        const char* word;
        i32 value;
    } kStatuses[] = {
        {"lock_visible", kLockVisible},
        {"lock_invisible", kLockInvisible},
        {"lock_suprise", kLockSurprise},
        {"unlock", kUnlock},
        {"done", kDone},
    };
    TString<char> lower = word;
    lower.ToLower();
    for (const auto& entry : kStatuses)
        if (lower == entry.word)
            return entry.value;
    // An unknown or empty word is reported and gives kStatusInvalid.
    AGReport("LevelTransition::convertStatus() failed!");
    return kStatusInvalid;
}

}  // namespace GameServices::KorvoGame
