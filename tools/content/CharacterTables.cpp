/*
 * Reads two line-based text sources into tables. ReadCharacters sends each line of the characters
 * source, by its first field, to a reader that appends assemblies, item lists, looks or retailer
 * sets; ReadArt does the same for bones, skeletons, tones, shapes, wear figures, animations and
 * pictures. A line that fails to parse is reported through Output::Error and dropped, while the
 * other lines still load. Order in the sources matters: a bone's parent, and the bones named by
 * shapes and animations, must come earlier, shapes must come before the wear lines that name them,
 * and a retailer line must come before the items lines of its set. The free helpers build model,
 * thumbnail and animation file names from an item or animation name and a gender.
 */
#include "tools/content/CharacterTables.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>

namespace content::characters {

namespace {

// Both paths are opened relative to the output's data root, and each is also the place given in
// the error when its file cannot be read.
const char* kCharactersSource = "content/characters.txt";
const char* kArtSource = "content/art/characters.txt";

// The whole text must be digits that fit in 32 bits: "12a", "" and "-1" fail, and so does a value
// past 4294967295, which from_chars reports as out of range.
bool ParseUnsigned(const std::string& text, uint32_t& value) {
    const char* end = text.data() + text.size();
    auto [at, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && at == end;
}

// strtof must consume every character, so "1.5x" fails; the empty check comes first because strtof
// on "" stops at once and reports no error.
bool ParseFloat(const std::string& text, float& value) {
    if (text.empty())
        return false;
    char* end = nullptr;
    value = std::strtof(text.c_str(), &end);
    return end == text.c_str() + text.size();
}

// Exactly eight hex digits with no prefix: "FF204080" gives 0xFF204080, while "0x204080" or seven
// digits fail.
bool ParseArgb(const std::string& text, uint32_t& value) {
    if (text.size() != 8)
        return false;
    auto [at, ec] = std::from_chars(text.data(), text.data() + 8, value, 16);
    return ec == std::errc() && at == text.data() + 8;
}

// Case-sensitive. "male" or "Other" return false and leave male false.
bool ParseGender(const std::string& text, bool& male) {
    male = text == "Male";
    return male || text == "Female";
}

// Exact, case-sensitive match against kListNames: "Tops" gives 4, "tops" gives -1.
int ListIndex(const std::string& name) {
    for (int k = 0; k < kPartLists; ++k)
        if (name == kListNames[size_t(k)])
            return k;
    return -1;
}

// Linear search. With duplicate bone names the first one wins, and -1 means not found.
int BoneIndex(const std::vector<Bone>& bones, const std::string& name) {
    for (size_t k = 0; k < bones.size(); ++k)
        if (bones[k].name == name)
            return int(k);
    return -1;
}

// "<x>,<y>,<z>" into three floats.
bool ParseTriple(const std::string& text, std::array<float, 3>& value) {
    // "0,1.5,-2" parses; "1,2" fails on the count. A bad component returns false after earlier
    // components have already been written into value.
    const std::vector<std::string> parts = SplitFields(text, ',');
    if (parts.size() != 3)
        return false;
    for (size_t k = 0; k < 3; ++k)
        if (!ParseFloat(parts[k], value[k]))
            return false;
    return true;
}

// Form "<bone>:<centre>:<half>:<paint>", for example "spine:0,1,0:0.2,0.3,0.1:FF808080", which
// gives paint 'c' with that ARGB. The paint letters a, b and s are stored as they stand. The bone
// is looked up first but tested last, so an unknown bone fails a box that is otherwise valid.
bool ParseBox(const std::string& text, const std::vector<Bone>& bones, Box& box) {
    const std::vector<std::string> parts = SplitFields(text, ':');
    if (parts.size() != 4 || !ParseTriple(parts[1], box.centre) || !ParseTriple(parts[2], box.half))
        return false;
    box.bone = BoneIndex(bones, parts[0]);
    if (parts[3] == "a" || parts[3] == "b" || parts[3] == "s")
        box.paint = parts[3][0];
    else if (ParseArgb(parts[3], box.argb))
        box.paint = 'c';
    else
        return false;
    return box.bone >= 0;
}

// Form "<bone>:<axis>:<base>:<amplitude>:<cycles>[:<phase>]". The axis is its position in kAxes,
// so "py" gives 3 and "px" gives 4. An unknown axis gives 5 but fails the return. With five parts,
// phase keeps the value the channel already held.
bool ParseChannel(const std::string& text, const std::vector<Bone>& bones, Channel& channel) {
    const std::vector<std::string> parts = SplitFields(text, ':');
    if (parts.size() != 5 && parts.size() != 6)
        return false;
    static const char* const kAxes[] = {"x", "y", "z", "py", "px"};
    const auto axis = std::find(std::begin(kAxes), std::end(kAxes), parts[1]);
    channel.bone = BoneIndex(bones, parts[0]);
    channel.axis = int(axis - std::begin(kAxes));
    return channel.bone >= 0 && axis != std::end(kAxes) && ParseFloat(parts[2], channel.base) &&
           ParseFloat(parts[3], channel.amplitude) && ParseFloat(parts[4], channel.cycles) &&
           (parts.size() == 5 || ParseFloat(parts[5], channel.phase));
}

// Expects "assembly <name> <id> <Male|Female> <tone>". Duplicate names or ids are not checked, and
// assemblies keep source order.
void ReadAssembly(const SourceFile& source, const SourceLine& line, Output& out, Characters& tables) {
    Assembly assembly;
    const auto& f = line.fields;
    if (f.size() != 5 || !ParseUnsigned(f[2], assembly.id) || !ParseGender(f[3], assembly.male)) {
        out.Error(source.At(line), "expected \"assembly <name> <id> <Male|Female> <tone>\"");
        return;
    }
    assembly.name = f[1];
    assembly.tone = f[4];
    assembly.at = source.At(line);
    tables.assemblies.push_back(assembly);
}

void ReadItems(const SourceFile& source, const SourceLine& line, Output& out, Characters& tables) {
    const auto& f = line.fields;
    RetailerSet* retailer = nullptr;
    // With repeated retailer names, the last matching set is the one used.
    for (RetailerSet& candidate : tables.retailers)
        if (f.size() > 1 && candidate.name == f[1])
            retailer = &candidate;
    // "default" and "unlockable" pick the shared sets. Any other name yields kSets, which is
    // accepted only when a retailer of that name has already been read.
    const int set = f.size() < 2 ? kSets : f[1] == "default" ? kDefault : f[1] == "unlockable" ? kUnlockable : kSets;
    bool male = true;
    const int list = f.size() > 3 ? ListIndex(f[3]) : -1;
    uint32_t first = 0;
    // At least six fields are needed, so every accepted list holds at least one item.
    if (f.size() < 6 || (set == kSets && !retailer) || !ParseGender(f[2], male) || list < 0 ||
        !ParseUnsigned(f[4], first)) {
        out.Error(source.At(line),
                  "expected \"items <default|unlockable|extra set> <Male|Female> <list> <first id> <item>...\"");
        return;
    }
    // A retailer match is checked first, so a retailer named "default" takes that line instead of
    // the shared default set. The gender index is 0 for male and 1 for female.
    ItemList& target = retailer ? retailer->lists[male ? 0 : 1][list] : tables.lists[set][male ? 0 : 1][list];
    // A second line for the same set, gender and list is refused, and the first one is kept.
    if (!target.items.empty()) {
        out.Error(source.At(line), "the list \"" + f[3] + "\" is given twice");
        return;
    }
    target.firstId = first;
    // Items are fields 5 onward, stored unchanged with "{t}" still in them.
    target.items.assign(f.begin() + 5, f.end());
    target.at = source.At(line);
}

void ReadLook(const SourceFile& source, const SourceLine& line, Output& out, Characters& tables) {
    const auto& f = line.fields;
    Look look;
    // Needs the record word, file, assembly and one place per list: 3 + 8 = 11 fields.
    bool ok = f.size() == 3 + kPartLists;
    for (int k = 0; ok && k < kPartLists; ++k) {
        uint32_t pick = 0;
        // Places are 1-based. Only the eyewear list may use 0, meaning no eyewear. The loop stops
        // at the first bad place.
        ok = ParseUnsigned(f[size_t(3 + k)], pick) && (pick >= 1 || k == kEyewearList);
        look.pick[size_t(k)] = int(pick);
    }
    if (!ok) {
        out.Error(source.At(line), "expected \"" + f[0] + " <file> <assembly> <8 places, 1 first, eyewear 0 none>\"");
        return;
    }
    look.file = f[1];
    look.assembly = f[2];
    // The same reader serves "default" and "look" lines; only this flag tells them apart.
    look.isDefault = f[0] == "default";
    look.at = source.At(line);
    tables.looks.push_back(look);
}

}  // namespace

// First match by name. The pointer refers into the vector and must not be kept past a change to
// assemblies.
const Assembly* Characters::FindAssembly(const std::string& name) const {
    for (const Assembly& assembly : assemblies)
        if (assembly.name == name)
            return &assembly;
    return nullptr;
}

Characters ReadCharacters(Output& out) {
    Characters tables;
    const SourceFile source(out.DataRoot(), kCharactersSource);
    if (!source.Ok())
        out.Error({kCharactersSource, 0}, "cannot read the character tables");
    for (const SourceLine& line : source.Lines()) {
        const std::string& kind = line.fields[0];
        if (kind == "assembly") {
            ReadAssembly(source, line, out, tables);
        } else if (kind == "items") {
            ReadItems(source, line, out, tables);
        } else if (kind == "default" || kind == "look") {
            ReadLook(source, line, out, tables);
        } else if (kind == "retailer") {
            // Expects "retailer <set name> <male id> <female id>". It must come before any items
            // line that names the set.
            RetailerSet set;
            if (line.fields.size() != 4 || !ParseUnsigned(line.fields[2], set.ids[0]) ||
                !ParseUnsigned(line.fields[3], set.ids[1])) {
                out.Error(source.At(line), "expected \"retailer <set name> <male id> <female id>\"");
                continue;
            }
            set.name = line.fields[1];
            set.at = source.At(line);
            tables.retailers.push_back(set);
        } else {
            out.Error(source.At(line), "unknown record \"" + kind + "\"");
        }
    }
    return tables;
}

const char* PrefixOf(bool male) {
    return male ? "ChM" : "ChF";
}

// Only the first "{t}" is replaced. For example, male, "Top_{t}" and tone "pnk" give
// "ChM_Top_pnk.mdl".
std::string ItemModel(bool male, const std::string& item, const std::string& tone) {
    std::string name = item;
    const size_t at = name.find("{t}");
    if (at != std::string::npos)
        name.replace(at, 3, tone);
    return std::string(PrefixOf(male)) + "_" + name + ".mdl";
}

std::string FigureKey(const std::string& item) {
    // Only a trailing "_{t}" is cut: "Shirt_{t}" gives "Shirt", while "Shirt_{t}_a" stays as it
    // is.
    return item.ends_with("_{t}") ? item.substr(0, item.size() - 4) : item;
}

bool IsSkinToned(const std::string& figureKey) {
    return figureKey.ends_with("_skin01");
}

std::string ThumbnailOf(const std::string& model) {
    // Cuts from the last '.'; with no dot, rfind yields npos and the whole name is kept.
    std::string base = model.substr(0, model.rfind('.'));
    // Only the last "_<tone>" is cut, so "ChF_Legs_skin01_pnk.mdl" becomes
    // "THUMBNAIL_ChF_Legs_skin01.png". A tone suffix not in this list stays in the name.
    for (const char* tone : {"_skin01_blk", "_skin01_brw", "_skin01_dpnk", "_skin01_pnk", "_skin01_wht", "_skin01_yel"})
        if (base.ends_with(tone)) {
            base.erase(base.rfind('_'));
            break;
        }
    return "THUMBNAIL_" + base + ".png";
}

std::string AnimationFile(bool male, const std::string& animation) {
    // The animation bridge hashes the name as written; package names are lower case.
    std::string name = std::string(PrefixOf(male)) + "_" + animation + ".ska";
    // The prefix is lowered too, so male "Idle" gives "chm_idle.ska".
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return name;
}

const Skeleton* Art::FindSkeleton(const std::string& name) const {
    for (const Skeleton& skeleton : skeletons)
        if (skeleton.name == name)
            return &skeleton;
    return nullptr;
}

const Animation* Art::FindAnimation(const std::string& name) const {
    for (const Animation& animation : animations)
        if (animation.name == name)
            return &animation;
    return nullptr;
}

// An unknown tone falls back to the first tone read. With no tones at all, a fixed colour is
// returned.
uint32_t Art::ToneColour(const std::string& tone) const {
    for (const auto& [name, colour] : tones)
        if (name == tone)
            return colour;
    return tones.empty() ? 0xFFE0B090u : tones.front().second;
}

std::vector<std::array<float, 3>> Art::RestPositions() const {
    // Each entry is the bone's offset plus its parent's rest position. This relies on every parent
    // index being lower than its child's, which ReadArt ensures because a parent must already be
    // in bones. For example, a root at (0,1,0) with a child offset of (0,0.5,0) gives the child
    // (0,1.5,0).
    std::vector<std::array<float, 3>> rest(bones.size());
    for (size_t k = 0; k < bones.size(); ++k) {
        rest[k] = bones[k].offset;
        if (bones[k].parent >= 0)
            for (int c = 0; c < 3; ++c)
                rest[k][size_t(c)] += rest[size_t(bones[k].parent)][size_t(c)];
    }
    return rest;
}

Art ReadArt(Output& out) {
    Art art;
    const SourceFile source(out.DataRoot(), kArtSource);
    if (!source.Ok())
        out.Error({kArtSource, 0}, "cannot read the character art");
    for (const SourceLine& line : source.Lines()) {
        const auto& f = line.fields;
        const std::string& kind = f[0];
        bool ok = true;
        if (kind == "bone") {
            Bone bone;
            bone.name = f.size() > 1 ? f[1] : "";
            // The parent must be a bone read earlier. "-" is accepted only while no bone has been
            // read yet, so the first bone is the only root.
            bone.parent = f.size() > 2 ? BoneIndex(art.bones, f[2]) : -1;
            ok = f.size() == 6 && (bone.parent >= 0 || (f[2] == "-" && art.bones.empty())) &&
                 ParseFloat(f[3], bone.offset[0]) && ParseFloat(f[4], bone.offset[1]) &&
                 ParseFloat(f[5], bone.offset[2]);
            if (ok)
                art.bones.push_back(bone);
        } else if (kind == "skeleton") {
            Skeleton skeleton;
            // Expects "skeleton <name> <Male|Female> <scale>".
            ok = f.size() == 4 && ParseGender(f[2], skeleton.male) && ParseFloat(f[3], skeleton.scale);
            skeleton.name = ok ? f[1] : "";
            if (ok)
                art.skeletons.push_back(skeleton);
        } else if (kind == "tone") {
            uint32_t colour = 0;
            // Expects "tone <name> <argb>". Repeated names are appended, and ToneColour finds the
            // first.
            ok = f.size() == 3 && ParseArgb(f[2], colour);
            if (ok)
                art.tones.emplace_back(f[1], colour);
        } else if (kind == "shape") {
            // Expects "shape <name> <box>...". A shape with no boxes is accepted. A later line
            // with the same name replaces the earlier shape.
            std::vector<Box> boxes(f.size() > 2 ? f.size() - 2 : 0);
            for (size_t k = 0; ok && k < boxes.size(); ++k)
                ok = ParseBox(f[k + 2], art.bones, boxes[k]);
            // The size test comes after the loop because a one-field line gives zero boxes and
            // would otherwise pass.
            ok = ok && f.size() >= 2;
            if (ok)
                art.shapes[f[1]] = boxes;
        } else if (kind == "wear") {
            Figure figure;
            bool male = true;
            const bool any = f.size() > 1 && f[1] == "any";
            // Expects "wear <Male|Female|any> <figure key> <shape> <a> [<b>]". b stays 0 when it
            // is not given. The shape must already be defined.
            ok = (f.size() == 5 || f.size() == 6) && (any || ParseGender(f[1], male)) && art.shapes.count(f[3]) &&
                 ParseArgb(f[4], figure.a) && (f.size() == 5 || ParseArgb(f[5], figure.b));
            if (ok) {
                figure.shape = f[3];
                figure.at = source.At(line);
                // "any" writes the figure into both maps. A later line with the same key replaces
                // the earlier figure.
                if (any || male)
                    art.figures[0][f[2]] = figure;
                if (any || !male)
                    art.figures[1][f[2]] = figure;
            }
        } else if (kind == "anim") {
            Animation animation;
            uint32_t frames = 0;
            // Expects "anim <name> <frames> <channel>...", with frames from 2 to 29999. An
            // animation with no channels is accepted.
            ok = f.size() >= 3 && ParseUnsigned(f[2], frames) && frames >= 2 && frames < 30000;
            animation.channels.resize(f.size() > 3 ? f.size() - 3 : 0);
            for (size_t k = 0; ok && k < animation.channels.size(); ++k)
                ok = ParseChannel(f[k + 3], art.bones, animation.channels[k]);
            if (ok) {
                animation.name = f[1];
                animation.frames = int(frames);
                animation.at = source.At(line);
                art.animations.push_back(animation);
            }
        } else if (kind == "picture") {
            Picture picture;
            uint32_t w = 0, h = 0;
            // Expects "picture <name> <width> <height> <top> <bottom>", each side from 1 to 1024.
            // A later line with the same name replaces the earlier picture.
            ok = f.size() == 6 && ParseUnsigned(f[2], w) && ParseUnsigned(f[3], h) && w > 0 && h > 0 && w <= 1024 &&
                 h <= 1024 && ParseArgb(f[4], picture.top) && ParseArgb(f[5], picture.bottom);
            picture.width = int(w);
            picture.height = int(h);
            if (ok)
                art.pictures[f[1]] = picture;
        } else {
            out.Error(source.At(line), "unknown record \"" + kind + "\"");
            // Unknown records skip the generic malformed message, so each line reports only one
            // error.
            continue;
        }
        if (!ok)
            out.Error(source.At(line), "malformed \"" + kind + "\" record");
    }
    return art;
}

}  // namespace content::characters
