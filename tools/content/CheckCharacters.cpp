// Checks of assemblies, looks, awards and avatar art: the three assembly files and the
// wardrobes and anatomies they name, every item's model (skin-toned extra items in every tone)
// with its pieces, the wardrobe page's thumbnails, the default, opponent and other looks
// against their assembly, and "Awards.xml" against the game's award table.
#include <cstdint>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Crc32Hash.h"
#include "engine/core/XmlReader.h"
#include "game/presentation/AwardManager.h"
#include "game/rules/QZ11Game.h"
#include "gameservices/game/AppearanceManager.h"
#include "gameservices/game/CharacterAssemblyRecords.h"
#include "gameservices/widget/RenderingSystemWidget.h"
#include "gameshow/AwardsComposition.h"
#include "gameshow/GroupAwardsComposition.h"
#include "gameshow/MenuCharacter.h"
#include "gameshow/PlayerProfile.h"
#include "gameshow/WardrobeComposition.h"
#include "gameshow/WardrobeManager.h"
#include "tools/content/Checker.h"

namespace content {

namespace {

namespace KG = GameServices::KorvoGame;
using GameShow::AwardsComposition;
using GameShow::WardrobeManager;

constexpr const char* kCharacterSource = "data/content/characters.txt";
constexpr const char* kAwardsFile = "data/content/awards.txt";
// Every default look must come from this package; a look found in any other package is reported
// and left unchecked.
constexpr const char* kLooksPackage = "gameshowavatarxmls.dir";
// The number of slots in Assembly::parts: the anatomy part types come first, then the outfit part
// types.
constexpr u32 kParts = u32(KG::NB_ANATOMY_PART_TYPE) + u32(KG::NB_OUTFIT_PART_TYPE);

std::string Quote(const std::string& text) {
    return "\"" + text + "\"";
}

// Strips the extension, so suffix tests such as "skin01" and the no-glasses names compare against
// the bare item name.
std::string Cut(const std::string& name) {
    return WardrobeManager::CutExtension(name.c_str()).c_str();
}

// One assembly with its part lists: anatomy types 0-3, then outfit types 0-3 as 4-7.
struct Assembly {
    std::string name;
    uint32_t id = 0;
    bool male = false;
    // Null when no package holds the named wardrobe. The outfit lists are filled only after this
    // file is read, so a non-empty outfit list means this pointer is set.
    const PackageEntry* wardrobe = nullptr;
    // Null when the record names no anatomy or no package holds it. As with the wardrobe, the
    // anatomy lists have items only when this is set.
    const PackageEntry* anatomy = nullptr;
    // Each entry pairs a part id with its item's file name, in the order the wardrobe or anatomy
    // file lists them.
    std::vector<std::pair<uint32_t, std::string>> parts[kParts];
};

// Indices from the anatomy count upward are outfit slots. With four anatomy types, index 5 is
// outfit type 1.
bool IsOutfit(u32 part) {
    return part >= KG::NB_ANATOMY_PART_TYPE;
}

// The combined slot index of the eyewear outfit type: the anatomy count plus the eyewear type.
constexpr u32 kEyewearPart = u32(KG::NB_ANATOMY_PART_TYPE) + u32(KG::OUTFIT_EYEWEAR);

// Compares the extensionless name against the no-glasses names exactly as the table holds them.
bool IsNoEyewear(const std::string& cut) {
    for (const char* name : GameShow::WardrobeComposition::kNoEyewearNames)
        if (cut == name)
            return true;
    return false;
}

class CharacterCheck {
public:
    // Indexes every entry by the CRC-32 of its name, because binary resources name their pieces by
    // that hash. When two names share a hash, the entry met last in the map's order wins.
    explicit CharacterCheck(Checker& checker) : m_checker(checker) {
        for (const auto& [name, entry] : checker.Entries())
            m_byId[Crc32Hash(name.c_str())] = &entry;
    }

    // The three assembly sets must be read first. CheckItems walks them, CheckLook looks names up
    // in the defaults, and CheckUnlockable looks them up in the unlockables.
    void Run() {
        ReadAssemblies(WardrobeManager::kDefaultFile, m_defaults);
        ReadAssemblies(WardrobeManager::kUnlockableFile, m_unlockables);
        ReadAssemblies(WardrobeManager::kExtraFile, m_extras);
        CheckItems();
        CheckLooks();
        CheckAwards();
    }

private:
    // The entry of a file the game reads; an error naming the source that should make it when none.
    const PackageEntry* Need(const std::string& file, const char* source, const std::string& text) {
        const PackageEntry* entry = m_checker.Use(file);
        if (!entry)
            m_checker.Error({source, 0}, "", text);
        return entry;
    }

    template <typename Record>
    bool Read(const PackageEntry& entry, const char* element, Record& record) {
        if (m_checker.ReadXml(entry, element, record))
            return true;
        m_checker.Error(entry.from, entry.Label(), "does not parse as \"" + std::string(element) + "\"");
        return false;
    }

    // A missing or unparsable assembly file leaves `into` empty, so every later check simply sees
    // no assemblies of that set.
    void ReadAssemblies(const char* file, std::vector<Assembly>& into) {
        const PackageEntry* entry = Need(file, kCharacterSource, Quote(file) + " is in no package");
        WardrobeManager::AssemblyList list;
        if (!entry || !Read(*entry, "CharacterAssemblies", list))
            return;
        // Each record becomes one Assembly, whatever happens to its wardrobe and anatomy.
        for (const KG::sCharacterAssembly_KorvoCity& record : list) {
            Assembly assembly;
            assembly.name = record.Name.c_str();
            assembly.id = record.Id;
            assembly.male = record.Gender == KG::CharacterAssembly::kMale;
            const std::string what = "assembly " + Quote(assembly.name) + " names ";
            assembly.wardrobe = m_checker.Use(record.Wardrobe.c_str());
            KG::sWardRobe_KorvoCity wardrobe;
            if (!assembly.wardrobe)
                m_checker.Error(entry->from, entry->Label(),
                                what + "wardrobe " + Quote(record.Wardrobe.c_str()) + ", which no package holds");
            else if (Read(*assembly.wardrobe, "WardRobe", wardrobe))
                for (u32 type = 0; type < KG::NB_OUTFIT_PART_TYPE; ++type)
                    for (const KG::sOutFitPart_KorvoCity& part : wardrobe.Parts[type])
                        assembly.parts[KG::NB_ANATOMY_PART_TYPE + type].emplace_back(part.Id, part.Name.c_str());
            // The anatomy is optional: an empty name gives no anatomy lists and no error.
            if (!record.Anatomy.IsEmpty()) {
                const PackageEntry* anatomyEntry = assembly.anatomy = m_checker.Use(record.Anatomy.c_str());
                KG::sAnatomy_KorvoCity anatomy;
                if (!anatomyEntry)
                    m_checker.Error(entry->from, entry->Label(),
                                    what + "anatomy " + Quote(record.Anatomy.c_str()) + ", which no package holds");
                else if (Read(*anatomyEntry, "AnatomyPart", anatomy))
                    for (u32 type = 0; type < KG::NB_ANATOMY_PART_TYPE; ++type)
                        for (const KG::sAnatomyPart_KorvoCity& part : anatomy.Parts[type])
                            assembly.parts[type].emplace_back(part.Id, part.Name.c_str());
            }
            // The assembly is kept even when its wardrobe or anatomy is missing. Looks naming it
            // still find it, and their parts are then reported as not listed.
            into.push_back(std::move(assembly));
        }
    }

    // A resource and the pieces it names by id, each marked used; a missing one is an error
    // of the record that names it.
    void UseChain(const PackageEntry& entry, const std::string& what) {
        // Each entry is walked once, by name. This stops the recursion on pieces shared between
        // resources or naming each other in a loop.
        if (!m_chained.insert(entry.name).second)
            return;
        const std::string bytes = m_checker.Read(entry);
        uint32_t type = 0;
        // The first little-endian word is the CRC-32 of the resource's type name. Ids, when
        // present, begin at byte 12.
        if (!U32(bytes, 0, type))
            return;
        std::vector<uint32_t> ids;
        size_t at = 12;
        uint32_t value = 0;
        if (type == Crc32Hash("model")) {
            uint32_t meshes = 0, materials = 0;
            // A model keeps its first id at byte 12 and its mesh and material counts at bytes 80
            // and 84. Those counts give the number of ids that follow from byte 96.
            if (!U32(bytes, at, value) || !U32(bytes, at + 68, meshes) || !U32(bytes, at + 72, materials))
                return m_checker.Error(entry.from, entry.Label(), "the model is truncated");
            ids.push_back(value);
            at += 84;
            // For example, 2 meshes and 1 material read the words at bytes 96, 100 and 104. A
            // short file just ends the list early, with no error.
            for (uint32_t k = 0; k < meshes + materials && U32(bytes, at, value); ++k, at += 4)
                ids.push_back(value);
        } else if (type == Crc32Hash("sprite")) {
            // A sprite names its one piece at byte 24.
            if (U32(bytes, at + 12, value))
                ids.push_back(value);
        } else if (type == Crc32Hash("textureSlot")) {
            uint32_t count = 0;
            at += 4;
            // The count sits at byte 12 and the ids follow from byte 16. If the count cannot be
            // read it stays 0, and no ids are taken.
            for (U32(bytes, 12, count); ids.size() < count && U32(bytes, at, value); at += 4)
                ids.push_back(value);
        } else if (type == Crc32Hash("material") && !MaterialSlots(bytes, ids)) {
            return m_checker.Error(entry.from, entry.Label(), "the material's texture slots cannot be read");
        }
        // Types other than the four above yield no ids and pass without error. Nested pieces carry
        // the same `what`, so an error deep in the chain still names the top-level resource.
        for (uint32_t id : ids) {
            const auto found = m_byId.find(id);
            if (found == m_byId.end()) {
                m_checker.Error(entry.from, entry.Label(),
                                what + " names a piece (id " + Hex(id) + ") no package holds");
                continue;
            }
            m_checker.Use(found->second->name);
            UseChain(*found->second, what);
        }
    }

    // A material ends in its slot count and the slot ids, after the colours and an alpha track
    // of its own length: the count is the word that many words before the end.
    static bool MaterialSlots(const std::string& bytes, std::vector<uint32_t>& ids) {
        // Only counts up to eight slots are tried, starting from zero, so the smallest count that
        // fits wins.
        constexpr uint32_t kMostSlots = 8;
        constexpr size_t kLeast = 12 + 16 + 8;  // header, colours and power, an empty track
        for (uint32_t count = 0; count <= kMostSlots; ++count) {
            uint32_t value = 0;
            // `at` is where a count of `count` would sit. The size test on the next line runs
            // before `at` is used, so a file too short for that count is skipped.
            const size_t at = bytes.size() - 4 * size_t(count + 1);
            // Example: a 60-byte material tried with count 2 gives at = 48. The size passes, since
            // 60 >= 36 + 12. If the word at byte 48 is 2, the ids at 52 and 56 are taken.
            if (bytes.size() < kLeast + 4 * size_t(count + 1) || !U32(bytes, at, value) || value != count)
                continue;
            // Everything after the count word, up to the end, is taken as a slot id.
            for (size_t k = at + 4; U32(bytes, k, value); k += 4)
                ids.push_back(value);
            return true;
        }
        return false;
    }

    static bool U32(const std::string& bytes, size_t at, uint32_t& value) {
        // The first test keeps `bytes.size() - at` from wrapping when `at` lies past the end.
        if (at > bytes.size() || bytes.size() - at < 4)
            return false;
        value = 0;
        // Little-endian: bytes 01 02 03 04 give 0x04030201.
        for (int k = 3; k >= 0; --k)
            value = value << 8 | uint8_t(bytes[at + size_t(k)]);
        return true;
    }

    static std::string Hex(uint32_t id) {
        // "0x" plus eight hex digits and the terminator fill 11 of the 12 chars.
        char text[12];
        std::snprintf(text, sizeof text, "0x%08X", id);
        return text;
    }

    void UseModel(const std::string& model, const SourceRef& from, const std::string& label, const std::string& owner) {
        // Each model is checked once. When several assemblies list it, only the first one's source
        // is blamed if it is missing.
        if (!m_models.insert(model).second)
            return;
        const PackageEntry* entry = m_checker.Use(model);
        if (!entry)
            return m_checker.Error(from, label, owner + " item " + Quote(model) + " has no model in any package");
        UseChain(*entry, "model " + Quote(model));
    }

    void UseThumbnail(const std::string& item, const SourceRef& from, const std::string& label) {
        // The thumbnail picture is derived from the item's name, then turned into the sprite file
        // that is actually packaged. Deduplication goes by that sprite name.
        const std::string picture = AwardsComposition::GetThumbnailName(item.c_str()).c_str();
        const std::string sprite =
            GameServices::Widget::RenderingSystemWidget::GetSpriteFileName(picture.c_str(), true).c_str();
        if (!m_thumbnails.insert(sprite).second)
            return;
        const PackageEntry* entry = m_checker.Use(sprite);
        if (!entry)
            return m_checker.Error(from, label,
                                   "the wardrobe shows " + Quote(picture) + " for " + Quote(item) +
                                       "; no package holds its sprite " + Quote(sprite));
        UseChain(*entry, "sprite " + Quote(sprite));
    }

    // Every item's model; hair and outfit items' thumbnails; extra "skin01" items in every tone.
    void CheckItems() {
        for (const Assembly& assembly : m_defaults)
            if (GameShow::GetLookSuffix(assembly.name.c_str()).IsEmpty())
                m_checker.Error({kCharacterSource, 0}, "",
                                "assembly " + Quote(assembly.name) + " has no skin tone in the game's table");
        // `set` is compared by address below to tell which of the three lists an assembly came
        // from.
        for (auto* set : {&m_defaults, &m_unlockables, &m_extras})
            for (const Assembly& assembly : *set) {
                const std::string owner = "assembly " + Quote(assembly.name);
                for (u32 part = 0; part < kParts; ++part)
                    for (const auto& [id, model] : assembly.parts[part]) {
                        // An outfit part reads the wardrobe pointer and an anatomy part the
                        // anatomy one. Whichever is used is set, because its list has this item.
                        const PackageEntry& file = IsOutfit(part) ? *assembly.wardrobe : *assembly.anatomy;
                        const SourceRef& from = file.from;
                        const std::string label = file.Label();
                        const std::string cut = Cut(model);
                        UseModel(model, from, label, owner);
                        // An extra "skin01" item is worn in the tone of each look of its gender.
                        if (set == &m_extras && cut.ends_with("skin01"))
                            for (const Assembly& look : m_defaults)
                                if (look.male == assembly.male)
                                    UseModel(cut + GameShow::GetLookSuffix(look.name.c_str()).c_str() + ".mdl", from,
                                             label, owner);
                        // A body's own skin-toned items wear its tone, the one the game gives its extra items.
                        const std::string tone = GameShow::GetLookSuffix(assembly.name.c_str()).c_str();
                        if (set == &m_defaults && cut.find("_skin01_") != std::string::npos && !tone.empty() &&
                            !cut.ends_with("_skin01" + tone))
                            m_checker.Error(from, label,
                                            "item " + Quote(model) + " is not in the skin tone " + Quote(tone) +
                                                " of " + Quote(assembly.name));
                        // Only outfit items and hairstyles get a wardrobe thumbnail. Other anatomy
                        // parts are checked for their model alone.
                        if (IsOutfit(part) || part == KG::ANATOMY_HAIRSTYLE)
                            UseThumbnail(model, from, label);
                        // A no-glasses name in an assembly's eyewear list is an error, because the
                        // glasses tab adds that choice itself.
                        if (part == kEyewearPart && IsNoEyewear(cut))
                            m_checker.Error(from, label,
                                            owner + " lists the no-glasses item " + Quote(model) +
                                                ": the glasses tab shows its own");
                    }
            }
        // The glasses tab's own no-glasses choice, put on by its name as it is.
        const SourceRef from{kCharacterSource, 0};
        // The names go to UseModel untouched, with no extension added, and errors carry an empty
        // label.
        for (const char* name : GameShow::WardrobeComposition::kNoEyewearNames) {
            UseModel(name, from, "", "the wardrobe page's");
            UseThumbnail(name, from, "");
        }
    }

    // Linear search by name, returning the first match.
    static const Assembly* Find(const std::vector<Assembly>& set, const std::string& name) {
        for (const Assembly& assembly : set)
            if (assembly.name == name)
                return &assembly;
        return nullptr;
    }

    // One look: its assembly and each part in that assembly's lists; false when it cannot be read.
    bool CheckLook(const PackageEntry& entry, const std::string& file) {
        KG::sAppearance_KorvoCity look;
        if (!Read(entry, "Avatar_KorvoCity", look))
            return false;
        const SourceRef& from = entry.from;
        const std::string label = entry.Label();
        // Only default and opponent looks can fail this. Other looks are passed their own Name as
        // `file`.
        if (look.Name != file.c_str())
            m_checker.Error(from, label, "Name " + Quote(look.Name.c_str()) + " is not the file's name " + Quote(file));
        // Looks may only name assemblies of the default file.
        const Assembly* found = Find(m_defaults, look.CharacterAssemblyName.c_str());
        if (!found) {
            m_checker.Error(from, label,
                            "CharacterAssembly_Name " + Quote(look.CharacterAssemblyName.c_str()) +
                                " is not an assembly of " + Quote(WardrobeManager::kDefaultFile));
            // Without the assembly there are no lists to check the parts against, so the parts are
            // skipped and the look is not counted.
            return false;
        }
        const Assembly& assembly = *found;
        // A wrong assembly id, like a wrong Name, is reported but does not make the result false.
        // Only the part checks decide the count.
        if (look.CharacterAssemblyId != assembly.id)
            m_checker.Error(from, label,
                            "CharacterAssembly_Id " + std::to_string(look.CharacterAssemblyId) + " is not the id of " +
                                Quote(assembly.name));
        bool ok = true;
        for (u32 part = 0; part < kParts; ++part) {
            const bool outfit = IsOutfit(part);
            // Turns the combined slot back into an anatomy or outfit type index.
            const u32 type = outfit ? part - KG::NB_ANATOMY_PART_TYPE : part;
            const KG::sAppearance_KorvoCity::Entry& worn = outfit ? look.OutfitParts[type] : look.AnatomyParts[type];
            const std::string field = outfit ? KG::sAppearance_KorvoCity::kOutfitFields[type]
                                             : KG::sAppearance_KorvoCity::kAnatomyFields[type];
            // No glasses: the glasses tab's own item, worn by its name as the tab puts it on.
            const bool none = part == kEyewearPart &&
                              worn.Name == GameShow::WardrobeComposition::kNoEyewearNames[found->male ? 0 : 1];
            // Id 0 matches any listed name. Otherwise some pair must match both id and name: worn
            // ("x", 5) passes with (5, "x") listed, but gives an id error with only (6, "x").
            bool listed = none, idMatches = worn.Id == 0;
            for (const auto& [id, name] : assembly.parts[part]) {
                listed = listed || name == worn.Name.c_str();
                idMatches = idMatches || (id == worn.Id && name == worn.Name.c_str());
            }
            // The id is checked only once the name is listed, so each part yields at most one
            // error.
            if (!listed)
                m_checker.Error(from, label,
                                field + "_Name " + Quote(worn.Name.c_str()) + " is not in the " +
                                    (outfit ? "wardrobe" : "anatomy") + " of " + Quote(assembly.name));
            else if (!idMatches)
                m_checker.Error(from, label,
                                field + "_Id " + std::to_string(worn.Id) + " is not the id of " +
                                    Quote(worn.Name.c_str()) + " in " + Quote(assembly.name));
            ok = ok && listed && idMatches;
        }
        return ok;
    }

    void CheckLooks() {
        // Holds the default and opponent file names, so the scan of other looks below skips them.
        std::set<std::string> checked;
        size_t defaults = 0, opponents = 0;
        for (const char* key : GameShow::Settings::kDefaultLookNames) {
            const std::string file = std::string(key) + ".xml";
            const PackageEntry* entry = m_checker.Use(file);
            checked.insert(EntryName(file));
            if (!entry || entry->package != kLooksPackage)
                m_checker.Error({kCharacterSource, 0}, "",
                                "default look " + Quote(file) + " is not in " + Quote(kLooksPackage));
            else if (CheckLook(*entry, file))
                ++defaults;
            // Each default look key also needs a picture named "Thumbnail_" + key + ".png",
            // checked through its sprite like the wardrobe thumbnails.
            const std::string thumbnail = "Thumbnail_" + std::string(key) + ".png";
            const std::string sprite =
                GameServices::Widget::RenderingSystemWidget::GetSpriteFileName(thumbnail.c_str(), true).c_str();
            if (const PackageEntry* picture = m_checker.Use(sprite))
                UseChain(*picture, "sprite " + Quote(sprite));
            else
                m_checker.Error({kCharacterSource, 0}, "",
                                "default look " + Quote(key) + " has no picture " + Quote(thumbnail));
        }
        using QZ2011::QZ11Game;
        // One opponent look per decade, difficulty and member. Each missing file is reported on
        // its own.
        for (u32 decade = 0; decade < QZ11Game::kOpponentDecades.size(); ++decade)
            for (u32 difficulty = 0; difficulty < QZ11Game::kOpponentDifficulties; ++difficulty)
                for (u32 member = 0; member < QZ11Game::kOpponentMembers.size(); ++member) {
                    const std::string file = QZ11Game::OpponentLookFile(decade, difficulty, member);
                    const PackageEntry* entry = m_checker.Use(file);
                    checked.insert(EntryName(file));
                    if (!entry)
                        m_checker.Error({kCharacterSource, 0}, "",
                                        "opponent look " + Quote(file) + " is in no package");
                    else if (CheckLook(*entry, file))
                        ++opponents;
                }
        // The other looks beside the assemblies (the host's): named by the levels, checked alike.
        for (const auto& [name, entry] : m_checker.Entries())
            if (!checked.count(name) && name.starts_with("appearance") && name.ends_with(".xml")) {
                KG::sAppearance_KorvoCity look;
                // A file that does not parse is skipped without error here. Its parts are checked,
                // but the result is not counted.
                if (m_checker.ReadXml(entry, "Avatar_KorvoCity", look))
                    CheckLook(entry, look.Name.c_str());
            }
        // Counts only the looks whose every part passed, not the files found.
        m_checker.Count("default looks", defaults);
        m_checker.Count("opponent looks", opponents);
    }

    void CheckUnlockable(const GameShow::sAwardUnlockable& item, const std::string& title, const SourceRef& from,
                         const std::string& label) {
        const std::string what = "award " + Quote(title) + " unlocks " + Quote(item.UnlockableModel.c_str());
        const Assembly* assembly = Find(m_unlockables, item.AppearanceName.c_str());
        if (!assembly)
            return m_checker.Error(from, label,
                                   what + " for " + Quote(item.AppearanceName.c_str()) + ", which " +
                                       Quote(WardrobeManager::kUnlockableFile) + " does not hold");
        // kParts marks "no slot yet". A Type matching several outfit types takes the last match,
        // and the hair type overrides any of them.
        u32 part = kParts;
        for (u32 type = 0; type < AwardsComposition::kOutfitTypes.size(); ++type)
            if (item.Type == AwardsComposition::kOutfitTypes[type])
                part = KG::NB_ANATOMY_PART_TYPE + type;
        if (item.Type == AwardsComposition::kHairType)
            part = KG::ANATOMY_HAIRSTYLE;
        if (part == kParts)
            return m_checker.Error(from, label, what + " of unknown Type " + Quote(item.Type.c_str()));
        // The unlocked model must be listed by name in that slot of the unlockable assembly. Its
        // id is not compared.
        for (const auto& [id, name] : assembly->parts[part])
            if (name == item.UnlockableModel.c_str())
                return;
        m_checker.Error(from, label,
                        what + ", which is not a " + item.Type.c_str() + " item of " + Quote(assembly->name));
    }

    void CheckAwards() {
        // The XML is read with XmlReader directly, not through Read, so a parse failure is
        // reported here with its own message.
        const PackageEntry* entry = Need(AwardsComposition::kAwardsFile, kAwardsFile,
                                         Quote(AwardsComposition::kAwardsFile) + " is in no package");
        GameShow::sAwardList list;
        GameServices::Utilities::XmlReader reader;
        if (entry && !reader.ReadFile(m_checker.PathOf(*entry).c_str(), list, "root")) {
            m_checker.Error(entry->from, entry->Label(), "does not parse");
            entry = nullptr;
        }
        const SourceRef from = entry ? entry->from : SourceRef{kAwardsFile, 0};
        const std::string label = entry ? entry->Label() : "";
        // Counts how often each of the game's titles appears. A title absent from this map is not
        // a game award.
        std::map<std::string, int> titles;
        for (const auto& award : QZ2011::AwardManager::kAwards)
            titles[award.title] = 0;
        // There can be no more groups than the awards page has buttons, and no more awards in a
        // group than its page has slots.
        if (list.MetaAwards.size() > AwardsComposition::kGroupButtons)
            m_checker.Error(from, label,
                            std::to_string(list.MetaAwards.size()) + " award groups; the awards page shows " +
                                std::to_string(AwardsComposition::kGroupButtons));
        for (const GameShow::sMetaAward& group : list.MetaAwards) {
            if (group.Awards.size() > GameShow::GroupAwardsComposition::kSlotCount)
                m_checker.Error(from, label,
                                "group " + Quote(group.Category.c_str()) + " holds " +
                                    std::to_string(group.Awards.size()) + " awards; its page shows " +
                                    std::to_string(GameShow::GroupAwardsComposition::kSlotCount));
            for (const GameShow::sAward& award : group.Awards) {
                const std::string title = award.Title.c_str();
                const auto known = titles.find(title);
                if (known == titles.end())
                    m_checker.Error(from, label, "award title " + Quote(title) + " is not one of the game's awards");
                else if (++known->second == 2)
                    m_checker.Error(from, label, "award title " + Quote(title) + " is given twice");
                std::set<std::string> looks;
                for (const GameShow::sAwardUnlockable& item : award.Unlockables) {
                    looks.insert(item.AppearanceName.c_str());
                    CheckUnlockable(item, title, from, label);
                }
                // Each award must unlock at least one item for every default look key, matched by
                // the unlockables' AppearanceName.
                for (const char* key : GameShow::Settings::kDefaultLookNames)
                    if (!looks.count(key))
                        m_checker.Error(from, label, "award " + Quote(title) + " unlocks nothing for " + Quote(key));
            }
        }
        size_t found = 0;
        // `found` counts the game's awards that the file holds at least once.
        for (const auto& award : QZ2011::AwardManager::kAwards)
            if (titles[award.title] == 0)
                m_checker.Error(from, label, "the game's award " + Quote(award.title) + " is not in the file");
            else
                ++found;
        m_checker.Count("award titles", found);
    }

    Checker& m_checker;
    // Package entries by the CRC-32 of their name, so UseChain can resolve the ids it reads.
    std::map<uint32_t, const PackageEntry*> m_byId;
    // The extra sets hold a male and a female assembly under one name.
    std::vector<Assembly> m_defaults, m_unlockables, m_extras;
    // Names already handled by UseChain, UseModel and UseThumbnail. They keep each from being
    // walked or reported twice.
    std::set<std::string> m_chained, m_models, m_thumbnails;
};

}  // namespace

// All of the check's state lives for this one call.
void CheckCharacters(Checker& checker) {
    CharacterCheck(checker).Run();
}

}  // namespace content
