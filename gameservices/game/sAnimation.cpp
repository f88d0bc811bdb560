/*
 * Converts animation play modes and animation types between their values and the words used in
 * data files, and reads or writes the animation records with these words. Words match in any
 * letter case. An unknown mode word silently becomes kPlayPause, while an unknown type word is
 * reported and becomes kAnimationNone. When writing, each record first turns its values into words
 * and then writes the attributes. sAnimation then reads or writes only the child elements that its
 * type uses.
 */
#include "gameservices/game/sAnimation.h"

#include "engine/core/AGLog.h"

namespace GameServices::KorvoGame {

using Utilities::ISerialization;

namespace {

struct Keyword {
    const char* word;
    i32 value;
};

constexpr Keyword kPlayModes[] = {
    {"pause", kPlayPause},           {"once", kPlayOnce}, {"loop", kPlayLoop}, {"rewind", kPlayRewind},
    {"rewindloop", kPlayRewindLoop},
};

constexpr Keyword kAnimationTypes[] = {
    {"none", kAnimationNone},
    {"skinanimation", kAnimationSkin},
    {"modelanimation", kAnimationModel},
    {"textureanimation", kAnimationTexture},
    {"uvanimation", kAnimationUV},
    {"cameraanimation", kAnimationCamera},
};

template <size_t N>
const Keyword* FindWord(const Keyword (&table)[N], const TString<char>& word) {
    // Matching runs on a lower-cased copy, so "Loop" and "LOOP" both find the "loop" entry; this
    // only works because every table word is lower case.
    TString<char> lower = word;
    lower.ToLower();
    for (const Keyword& entry : table)
        if (lower == entry.word)
            return &entry;
    return nullptr;
}

template <size_t N>
const char* FindValue(const Keyword (&table)[N], i32 value) {
    // A value found in no entry gives an empty word, and that empty word is what gets written.
    for (const Keyword& entry : table)
        if (entry.value == value)
            return entry.word;
    return "";
}

}  // namespace

i32 PlayModeFromWord(const TString<char>& word) {
    const Keyword* found = FindWord(kPlayModes, word);
    return found ? found->value : kPlayPause;
}

i32 AnimationTypeFromWord(const TString<char>& word) {
    if (const Keyword* found = FindWord(kAnimationTypes, word))
        return found->value;
    AGReport("the Action Type is not valide");
    return kAnimationNone;
}

const char* PlayModeWord(i32 mode) {
    return FindValue(kPlayModes, mode);
}

const char* AnimationTypeWord(i32 type) {
    return FindValue(kAnimationTypes, type);
}

void sAnimationSkinModels::Serialize(ISerialization& serialization) {
    // Attribute mode is switched off again afterwards, so later calls on the same serialization
    // write elements.
    serialization.SetAttributeMode(true);
    serialization.SerializeString("id", Id, TString<char>());
    serialization.SetAttributeMode(false);
}

sAnimationSkin::sAnimationSkin() {
    Models.SetItemName("Model");
}

void sAnimationSkin::Serialize(ISerialization& serialization) {
    serialization.SetAttributeMode(true);
    serialization.SerializeString("name", Name, TString<char>());
    serialization.SetAttributeMode(false);
    if (serialization.IsReading()) {
        // The models are the element's own "Model" children, with no list element.
        Models.Clear();
        serialization.SerializeItem(Models);
        return;
    }
    // Writing puts one "Model" element per model directly under the skin element, matching what
    // reading expects.
    for (sAnimationSkinModels& model : Models)
        serialization.SerializeObject("Model", model, true);
}

void sAnimation::Serialize(ISerialization& serialization) {
    const bool reading = serialization.IsReading();
    // When writing, the values become words before the attributes go out. When reading, the words
    // start empty and are turned into values only after the attributes are read.
    TString<char> typeWord = reading ? TString<char>() : TString<char>(AnimationTypeWord(Type));
    TString<char> modeWord = reading ? TString<char>() : TString<char>(PlayModeWord(Mode));
    serialization.SetAttributeMode(true);
    serialization.SerializeString("type", typeWord, TString<char>());
    serialization.SerializeString("mode", modeWord, TString<char>());
    serialization.SerializeFloat("speed", Speed, 0.0f);
    serialization.SetAttributeMode(false);
    if (reading) {
        Mode = PlayModeFromWord(modeWord);
        Type = AnimationTypeFromWord(typeWord);
    }
    // Type already holds the value just read here, so none and cameraanimation records read and
    // write no children, and skin and model animations share AnimationFile.
    switch (Type) {
    case kAnimationSkin:
        serialization.SerializeString("AnimationFile", AnimationFile, TString<char>());
        serialization.SerializeObject("Skin", Skin, true);
        break;
    case kAnimationModel:
        serialization.SerializeString("AnimationFile", AnimationFile, TString<char>());
        break;
    case kAnimationTexture:
    case kAnimationUV:
        serialization.SerializeString("MaterialName", MaterialName, TString<char>());
        break;
    default:
        break;
    }
    // Set when reading and when writing alike, which marks the record as filled.
    Present = true;
}

// Only mode and speed are kept here: there is no type word and there are no child elements.
void sAnimationCamera::Serialize(ISerialization& serialization) {
    TString<char> modeWord = serialization.IsReading() ? TString<char>() : TString<char>(PlayModeWord(Mode));
    serialization.SetAttributeMode(true);
    serialization.SerializeString("mode", modeWord, TString<char>());
    serialization.SerializeFloat("speed", Speed, 0.0f);
    serialization.SetAttributeMode(false);
    if (serialization.IsReading())
        Mode = PlayModeFromWord(modeWord);
}

}  // namespace GameServices::KorvoGame
