/*
 * Loads the default, unlockable and extra character assembly lists from XML into per-gender maps
 * keyed by record name, and uses them to answer part-name lists for the wardrobe page and to dress
 * characters. The Load* methods must run before the getters; the default getters report when the
 * defaults are missing, and maps filled through operator[] give empty lists for unknown keys.
 * Searches share the m_AnatomyScratch and m_OutfitScratch containers, so a part found in one must
 * be detached before the next search refills them. The Put-on methods keep the last part of each
 * kind they put on and free it back to its PartPool on the next put-on or in the destructor.
 */
#include "gameshow/WardrobeManager.h"

#include "engine/core/AGLog.h"
#include "engine/core/XmlReader.h"
#include "gameservices/bridge/FileSystem.h"
#include "gameservices/entities/Character.h"
#include "gameservices/game/CharacterAssemblyManager.h"
#include "gameservices/game/CharacterManager.h"
#include "gameshow/MenuCharacter.h"
#include "gameshow/PlayerProfileManager.h"

namespace GameShow {

using GameServices::KorvoGame::AnatomyPart;
using GameServices::KorvoGame::CharacterAssembly;
using GameServices::KorvoGame::ContainerFactory;
using GameServices::KorvoGame::NB_ANATOMY_PART_TYPE;
using GameServices::KorvoGame::NB_OUTFIT_PART_TYPE;
using GameServices::KorvoGame::OutfitPart;
using GameServices::KorvoGame::PartPool;

namespace {

// Created on the first Instance call and deleted by Destroy, after which Instance creates a new
// one.
WardrobeManager* g_instance = nullptr;

// FindIn appends this extension to a searched name before comparing it with part names.
constexpr const char* kModelExtension = ".mdl";
// Extra part names ending with this tag, in any case, get the look suffix before the extension.
constexpr const char* kSkinTag = "skin01";
// An outfit name ending with this text, compared case-sensitively, gets a fresh part instead of a
// search.
constexpr const char* kNoEyewear = "No_Eyewear";

// Only the tail of the text is lowered, so ignoreCase matches only a suffix written in lower case.
// For example, "Shirt_Skin01" ends with "skin01" because its tail "Skin01" becomes "skin01". A
// text shorter than the suffix gives false.
bool EndsWith(const TString<char>& text, const char* suffix, bool ignoreCase) {
    TString<char> tail(suffix);
    if (text.Length() < tail.Length())
        return false;
    TString<char> end = text.SubString(text.Length() - tail.Length());
    if (ignoreCase)
        end.ToLower();
    return end == tail;
}

// Reports a type outside 0..count-1.
bool TypeInRange(u32 type, u32 count) {
    if (type < count)
        return true;
    AGReport("WardrobeManager: part type %u is out of range", type);
    return false;
}

// Reads one wardrobe or anatomy file into its map entry.
void ReadPartFile(const TString<char>& fileName, const char* element, GameServices::Utilities::ISerializable& target) {
    // The target is a map entry created by operator[] before this call, so the entry exists even
    // when the read fails.
    const TString<char> path =
        GameServices::Bridge::FileSystem::GetFilePath(GameServices::Bridge::FILE_KORVOCITY_XML, fileName);
    GameServices::Utilities::XmlReader reader;
    if (!reader.ReadFileElement(path.c_str(), element, target, "root"))
        AGReport("Can not read the Wardrobe file: %s", path.c_str());
}

// Reads an assemblies file into the list; false, reported, when it cannot be read.
bool ReadAssemblies(const char* fileName, WardrobeManager::AssemblyList& list) {
    const TString<char> path =
        GameServices::Bridge::FileSystem::GetFilePath(GameServices::Bridge::FILE_KORVOCITY_XML, fileName);
    GameServices::Utilities::XmlReader reader;
    // Returns whether the read succeeded; the callers store that result as their loaded flag.
    const bool read = reader.ReadFileElement(path.c_str(), "CharacterAssemblies", list, "root");
    if (!read)
        AGReport("Can not read the CharacterAssembly: %s", fileName);
    return read;
}

// The cut names of the entries of one list.
template <typename Entries>
void AppendNames(const Entries& entries, std::vector<TString<char>>& out) {
    // The names are appended with their extensions cut, and whatever was already in out is kept.
    for (const auto& entry : entries)
        out.push_back(WardrobeManager::CutExtension(entry.Name));
}

// The first listed part named name + ".mdl".
template <typename Part>
Part* FindIn(const ContainerFactory<Part>& parts, const TString<char>& name) {
    // Names are compared exactly after ".mdl" is appended, so "Hat_01" matches "Hat_01.mdl" but
    // not "Hat_01.MDL". The first match in container order wins.
    const TString<char> model = name + kModelExtension;
    for (Part* part : parts)
        if (part->Name == model)
            return part;
    return nullptr;
}

// The profile whose parts the put-ons search: the current slot, -1 counting as 0.
u32 CurrentProfileIndex() {
    // A missing settings object or a negative slot counts as profile 0.
    Settings* settings = PlayerProfileManager::Instance()->GetSettings();
    if (!settings || settings->CurrentSavedGame < 0)
        return 0;
    return u32(settings->CurrentSavedGame);
}

PlayerProfile* ProfileAt(u32 profileIndex) {
    // With no saved file, no profile is looked up and the caller gets null.
    if (!PlayerProfileManager::Instance()->GetSavedFile()) {
        AGReport("WardrobeManager: no profiles document");
        return nullptr;
    }
    return PlayerProfileManager::Instance()->GetSlot(i32(profileIndex));
}

}  // namespace

WardrobeManager* WardrobeManager::Instance() {
    if (!g_instance)
        g_instance = new WardrobeManager();
    return g_instance;
}

void WardrobeManager::Destroy() {
    delete g_instance;
    g_instance = nullptr;
}

// These are the parts kept by the last put-ons, and they are returned to their pools.
WardrobeManager::~WardrobeManager() {
    if (m_CurrentOutfitPart)
        PartPool<OutfitPart>().Free(m_CurrentOutfitPart);
    if (m_CurrentAnatomyPart)
        PartPool<AnatomyPart>().Free(m_CurrentAnatomyPart);
}

// The flag is set only when the list is read, so a failed read is tried again on the next call.
// Each record's gender picks the male or female map, and its Name is the key that GetDefault*
// callers pass as assemblyName.
void WardrobeManager::LoadDefaultAssemblies() {
    if (m_DefaultLoaded)
        return;
    m_DefaultLoaded = ReadAssemblies(kDefaultFile, m_DefaultAssemblies);
    for (const auto& record : m_DefaultAssemblies) {
        const bool male = record.Gender == CharacterAssembly::kMale;
        ReadPartFile(record.Wardrobe, "WardRobe",
                     (male ? m_MaleDefaultWardrobes : m_FemaleDefaultWardrobes)[record.Name]);
        ReadPartFile(record.Anatomy, "AnatomyPart",
                     (male ? m_MaleDefaultAnatomies : m_FemaleDefaultAnatomies)[record.Name]);
    }
}

// Follows the same pattern as the defaults, but these maps are later looked up by the look name of
// a profile's appearance.
void WardrobeManager::LoadUnlockableAssemblies() {
    if (m_UnlockableLoaded)
        return;
    m_UnlockableLoaded = ReadAssemblies(kUnlockableFile, m_UnlockableAssemblies);
    for (const auto& record : m_UnlockableAssemblies) {
        const bool male = record.Gender == CharacterAssembly::kMale;
        ReadPartFile(record.Wardrobe, "WardRobe",
                     (male ? m_MaleUnlockableWardrobes : m_FemaleUnlockableWardrobes)[record.Name]);
        ReadPartFile(record.Anatomy, "AnatomyPart",
                     (male ? m_MaleUnlockableAnatomies : m_FemaleUnlockableAnatomies)[record.Name]);
    }
}

// Records sharing a name fill one ExtraSet, and each record fills only the half for its gender.
void WardrobeManager::LoadExtraAssemblies() {
    if (m_ExtraLoaded)
        return;
    m_ExtraLoaded = ReadAssemblies(kExtraFile, m_ExtraAssemblies);
    for (const auto& record : m_ExtraAssemblies) {
        ExtraSet& set = m_ExtraSets[record.Name];
        ReadPartFile(record.Wardrobe, "WardRobe", record.Gender == CharacterAssembly::kMale ? set.male : set.female);
    }
}

// The cut is made at the last dot. The loop stops before index 0, so a leading dot is never a cut
// point: "Hat.v2.mdl" gives "Hat.v2", while ".mdl" is returned unchanged.
TString<char> WardrobeManager::CutExtension(const TString<char>& name) {
    for (u32 i = name.Length(); i-- > 1;)
        if (name[i] == '.')
            return name.SubString(0, i);
    return name;
}

// Unlike CutExtension, this also checks index 0, so a dot in the first place still cuts.
TString<char> WardrobeManager::GetLookName(const GameServices::KorvoGame::Appearance& appearance) {
    const TString<char>& name = appearance.Name;
    for (u32 i = name.Length(); i-- > 0;)
        if (name[i] == '.')
            return name.SubString(0, i);
    return name;
}

// A missing load is only reported, and the lookup still runs. An unknown assemblyName inserts an
// empty entry and yields no names.
void WardrobeManager::GetDefaultOutfitPartNames(bool isMale, const TString<char>& assemblyName, u32 outfitType,
                                                std::vector<TString<char>>& out) {
    out.clear();
    if (!m_DefaultLoaded)
        AGReport("Load DefaultCharacterAssemblies.xml first.");
    if (!TypeInRange(outfitType, NB_OUTFIT_PART_TYPE))
        return;
    AppendNames((isMale ? m_MaleDefaultWardrobes : m_FemaleDefaultWardrobes)[assemblyName].Parts[outfitType], out);
}

void WardrobeManager::GetDefaultAnatomyPartNames(bool isMale, const TString<char>& assemblyName, u32 anatomyType,
                                                 std::vector<TString<char>>& out) {
    out.clear();
    if (!m_DefaultLoaded)
        AGReport("Load DefaultCharacterAssemblies.xml first.");
    if (!TypeInRange(anatomyType, NB_ANATOMY_PART_TYPE))
        return;
    AppendNames((isMale ? m_MaleDefaultAnatomies : m_FemaleDefaultAnatomies)[assemblyName].Parts[anatomyType], out);
}

// Every outfit type of every extra set is listed, in the map's key order.
void WardrobeManager::GetExtraOutfitPartNames(bool isMale, std::vector<TString<char>>& out) {
    out.clear();
    for (const auto& [name, set] : m_ExtraSets) {
        const Wardrobe& wardrobe = isMale ? set.male : set.female;
        for (u32 type = 0; type < NB_OUTFIT_PART_TYPE; ++type)
            AppendNames(wardrobe.Parts[type], out);
    }
}

// The unlockable anatomy of the profile's gender is looked up by the look name of the profile's
// appearance, not by an assembly name.
void WardrobeManager::GetUnlockableAnatomyParts(u32 profileIndex, u32 anatomyType, ContainerFactory<AnatomyPart>& out) {
    out.Clear();
    if (!TypeInRange(anatomyType, NB_ANATOMY_PART_TYPE))
        return;
    PlayerProfile* profile = ProfileAt(profileIndex);
    if (!profile)
        return;
    const bool male = profile->Appearance.Assembly.Gender == CharacterAssembly::kMale;
    const Anatomy& anatomy =
        (male ? m_MaleUnlockableAnatomies : m_FemaleUnlockableAnatomies)[GetLookName(profile->Appearance)];
    FillPooledParts(anatomy.Parts[anatomyType], out);
}

void WardrobeManager::GetUnlockableOutfitParts(u32 profileIndex, u32 outfitType, ContainerFactory<OutfitPart>& out) {
    out.Clear();
    if (!TypeInRange(outfitType, NB_OUTFIT_PART_TYPE))
        return;
    PlayerProfile* profile = ProfileAt(profileIndex);
    if (!profile)
        return;
    const bool male = profile->Appearance.Assembly.Gender == CharacterAssembly::kMale;
    const Wardrobe& wardrobe =
        (male ? m_MaleUnlockableWardrobes : m_FemaleUnlockableWardrobes)[GetLookName(profile->Appearance)];
    FillPooledParts(wardrobe.Parts[outfitType], out);
}

// Each entry gets a new pooled part owned by out. If the pool runs dry, the method stops with the
// parts added so far. Names ending with the skin tag become base + suffix + ".mdl", and the rest
// keep the entry name.
void WardrobeManager::GetExtraOutfitParts(bool isMale, u32 outfitType, ContainerFactory<OutfitPart>& out) {
    out.Clear();
    if (!TypeInRange(outfitType, NB_OUTFIT_PART_TYPE))
        return;
    const TString<char> suffix = GetLookSuffix();
    for (const auto& [name, set] : m_ExtraSets) {
        for (const auto& entry : (isMale ? set.male : set.female).Parts[outfitType]) {
            OutfitPart* part = PartPool<OutfitPart>().Alloc();
            if (!part)
                return;
            const TString<char> base = CutExtension(entry.Name);
            part->Name = EndsWith(base, kSkinTag, true) ? base + suffix + kModelExtension : entry.Name;
            part->Id = entry.Id;
            part->Customizable = true;
            out.Add(part);
        }
    }
}

// Types are searched in order, and the scratch list is refilled for each type from the character's
// assemblies. The returned part is still inside m_AnatomyScratch.
AnatomyPart* WardrobeManager::FindDefaultAnatomyPart(GameServices::Entities::Character* character,
                                                     const TString<char>& name) {
    if (!character) {
        AGReport("WardrobeManager: no character to search the parts of");
        return nullptr;
    }
    GameServices::KorvoGame::CharacterAssemblyManager* assemblies =
        GameServices::KorvoGame::CharacterAssemblyManager::Instance();
    for (u32 type = 0; type < NB_ANATOMY_PART_TYPE; ++type) {
        m_AnatomyScratch.Clear();
        assemblies->GetAnatomyParts(*character, type, m_AnatomyScratch);
        if (AnatomyPart* part = FindIn(m_AnatomyScratch, name))
            return part;
    }
    return nullptr;
}

OutfitPart* WardrobeManager::FindDefaultOutfitPart(GameServices::Entities::Character* character,
                                                   const TString<char>& name) {
    if (!character) {
        AGReport("WardrobeManager: no character to search the parts of");
        return nullptr;
    }
    GameServices::KorvoGame::CharacterAssemblyManager* assemblies =
        GameServices::KorvoGame::CharacterAssemblyManager::Instance();
    for (u32 type = 0; type < NB_OUTFIT_PART_TYPE; ++type) {
        m_OutfitScratch.Clear();
        assemblies->GetOutfitParts(*character, type, m_OutfitScratch);
        if (OutfitPart* part = FindIn(m_OutfitScratch, name))
            return part;
    }
    return nullptr;
}

// GetUnlockableAnatomyParts clears the scratch list itself, so each type starts from an empty
// list.
AnatomyPart* WardrobeManager::FindUnlockableAnatomyPart(u32 profileIndex, const TString<char>& name) {
    for (u32 type = 0; type < NB_ANATOMY_PART_TYPE; ++type) {
        GetUnlockableAnatomyParts(profileIndex, type, m_AnatomyScratch);
        if (AnatomyPart* part = FindIn(m_AnatomyScratch, name))
            return part;
    }
    return nullptr;
}

OutfitPart* WardrobeManager::FindUnlockableOutfitPart(u32 profileIndex, const TString<char>& name) {
    for (u32 type = 0; type < NB_OUTFIT_PART_TYPE; ++type) {
        GetUnlockableOutfitParts(profileIndex, type, m_OutfitScratch);
        if (OutfitPart* part = FindIn(m_OutfitScratch, name))
            return part;
    }
    return nullptr;
}

OutfitPart* WardrobeManager::FindUnlockableOutfitPartOfType(u32 profileIndex, u32 outfitType,
                                                            const TString<char>& name) {
    GetUnlockableOutfitParts(profileIndex, outfitType, m_OutfitScratch);
    return FindIn(m_OutfitScratch, name);
}

// The name is changed in place, so the caller sees the suffix. For example, "Cap_skin01" becomes
// "Cap_skin01" + suffix, and FindIn then matches the part GetExtraOutfitParts named "Cap_skin01" +
// suffix + ".mdl".
OutfitPart* WardrobeManager::FindExtraOutfitPart(bool isMale, TString<char>& name) {
    // The same test as the offered names', so that a listed name is found again.
    if (EndsWith(name, kSkinTag, true))
        name += GetLookSuffix();
    for (u32 type = 0; type < NB_OUTFIT_PART_TYPE; ++type) {
        GetExtraOutfitParts(isMale, type, m_OutfitScratch);
        if (OutfitPart* part = FindIn(m_OutfitScratch, name))
            return part;
    }
    return nullptr;
}

// This rebuilds the extra lists per type and returns kNoOutfitType when no type holds the name.
u32 WardrobeManager::GetExtraOutfitPartType(bool isMale, const TString<char>& name) {
    for (u32 type = 0; type < NB_OUTFIT_PART_TYPE; ++type) {
        GetExtraOutfitParts(isMale, type, m_OutfitScratch);
        if (FindIn(m_OutfitScratch, name))
            return type;
    }
    return kNoOutfitType;
}

// All anatomy types are searched, but the part is recorded under the anatomyType given. The
// argument order differs from UnlockOutfitPart.
void WardrobeManager::UnlockAnatomyPart(const TString<char>& name, u32 profileIndex, u32 anatomyType) {
    AnatomyPart* part = FindUnlockableAnatomyPart(profileIndex, name);
    if (!part) {
        AGReport("Item was not found in the wardrobe: %s", name.c_str());
        return;
    }
    if (PlayerProfile* profile = ProfileAt(profileIndex))
        profile->UnlockAnatomyPart(anatomyType, *part);
}

void WardrobeManager::UnlockOutfitPart(const TString<char>& name, u32 outfitType, u32 profileIndex) {
    // Only the given outfit type is searched here.
    OutfitPart* part = FindUnlockableOutfitPartOfType(profileIndex, outfitType, name);
    if (!part) {
        AGReport("Item was not found in the wardrobe: %s", name.c_str());
        return;
    }
    if (PlayerProfile* profile = ProfileAt(profileIndex))
        profile->UnlockOutfitPart(outfitType, *part);
}

// The held part is freed even when this put-on then fails, so after a failure nothing is held. The
// character's own parts are searched first, then the current profile's unlocked ones.
void WardrobeManager::PutOnAnatomyPart(GameServices::Entities::Character* character, const TString<char>& name) {
    if (m_CurrentAnatomyPart) {
        PartPool<AnatomyPart>().Free(m_CurrentAnatomyPart);
        m_CurrentAnatomyPart = nullptr;
    }
    if (!character) {
        AGReport("WardrobeManager: no character to put %s on", name.c_str());
        return;
    }
    AnatomyPart* part = FindDefaultAnatomyPart(character, name);
    if (!part)
        part = FindUnlockableAnatomyPart(CurrentProfileIndex(), name);
    if (!part)
        return;
    // Out of the scratch list, so that the next search does not give it back as well.
    m_AnatomyScratch.Detach(part);
    m_CurrentAnatomyPart = part;
    GameServices::KorvoGame::CharacterManager::Instance()->SetAnatomyPart(*part, *character);
}

void WardrobeManager::PutOnOutfitPart(GameServices::Entities::Character* character, const TString<char>& name,
                                      u32 outfitType) {
    if (m_CurrentOutfitPart) {
        PartPool<OutfitPart>().Free(m_CurrentOutfitPart);
        m_CurrentOutfitPart = nullptr;
    }
    if (!character) {
        AGReport("WardrobeManager: no character to put %s on", name.c_str());
        return;
    }
    OutfitPart* part = nullptr;
    u32 type = outfitType;
    // The no-eyewear part is not looked up. It is a new part with Id 0 and takes the caller's
    // type.
    if (EndsWith(name, kNoEyewear, false)) {
        part = PartPool<OutfitPart>().Alloc();
        if (!part)
            return;
        part->Name = name;
        part->Id = 0;
        part->Customizable = true;
    } else {
        // A part found in the defaults or the unlockables keeps the caller's type. Only an extra
        // part takes its type from the extra lists.
        part = FindDefaultOutfitPart(character, name);
        if (!part)
            part = FindUnlockableOutfitPart(CurrentProfileIndex(), name);
        if (part) {
            m_OutfitScratch.Detach(part);
        } else {
            const GameServices::KorvoGame::Appearance* appearance = character->VolatileDatas.GetAppearance();
            if (!appearance) {
                AGReport("No Appearance defined for this character");
                return;
            }
            // The gender of an extra part comes from the character's appearance, not from the
            // profile.
            const bool male = appearance->Assembly.Gender == CharacterAssembly::kMale;
            TString<char> searched = name;
            part = FindExtraOutfitPart(male, searched);
            if (!part)
                return;
            // Taken out before the type search refills the scratch list.
            m_OutfitScratch.Detach(part);
            type = GetExtraOutfitPartType(male, searched);
        }
    }
    // The part stays held even when its type is rejected below, and the next put-on frees it.
    m_CurrentOutfitPart = part;
    if (type < NB_OUTFIT_PART_TYPE)
        GameServices::KorvoGame::CharacterManager::Instance()->SetOutfitPart(*part, *character, type);
    else
        AGReport("WardrobeManager: outfit type %u is out of range", type);
}

}  // namespace GameShow
