/*
 * Lists the build groups and builds the chosen ones in turn; each group has a name, the packages
 * its Output accepts and the generators that fill those packages. Every group gets a fresh Output,
 * so a generator can only add entries to its own group's packages. The group's warnings and then
 * its errors go to the report callback. A group's packages are written only when it had no errors,
 * and the returned count adds each group's errors plus one for each failed write.
 */
#include "tools/content/Generators.h"

namespace content {

const std::vector<Group>& Groups() {
    // Built once, as a function-local static, so the pointers FindGroup returns stay valid. A
    // group's generators run in the listed order. The video group accepts no package, so its
    // generator can only add loose files without an error.
    static const std::vector<Group> groups = {
        {"xml",
         {"GlobalXml.dir", "CharactereXML.dir", "MenuXmls.dir", "gameshowavatarxmls.dir", "gsSystem.dir",
          "gstrcsystem.dir", "ingamexml.dir"},
         {GenerateSystem, GenerateStrings, GenerateStageXml, GenerateSequences, GenerateCharacterXml, GenerateMenuXml}},
        {"art2d",
         {"Global2D.dir", "general_globalgameassets.dir", "specific_globalgameassets.dir"},
         {GenerateInterfaceArt, GenerateCharacterArt}},
        {"art3d", {"Global3D.dir", "gameshowavatar3d.dir"}, {GenerateStage3D, GenerateCharacter3D}},
        {"audio", {"GameAudios.dir", "GameAudiosNotStreamed.dir"}, {GenerateSounds}},
        {"video", {}, {GenerateVideos}},
    };
    return groups;
}

// Exact, case-sensitive match on the group name; returns null for an unknown name.
const Group* FindGroup(const std::string& name) {
    for (const Group& group : Groups())
        if (name == group.name)
            return &group;
    return nullptr;
}

size_t BuildGroups(const std::string& data, const std::string& out, const std::vector<const Group*>& groups,
                   bool archive, const std::string& map, const std::function<void(const std::string&)>& report) {
    size_t errors = 0;
    for (const Group* group : groups) {
        Output output(data, std::vector<std::string>(group->packages.begin(), group->packages.end()));
        for (Generator generate : group->generators)
            generate(output);
        for (const std::string& line : output.Warnings())
            report(line);
        for (const std::string& line : output.Errors())
            report(line);
        errors += output.Errors().size();
        // A group with errors is skipped without writing. A failed write adds one more error.
        if (output.Errors().empty() && !output.Write(out, archive, map)) {
            report("content: cannot write the packages of \"" + std::string(group->name) + "\" under " + out);
            ++errors;
        }
    }
    return errors;
}

}  // namespace content
