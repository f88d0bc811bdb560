/*
 * Resolves game file paths and mounts packages. A lazily created singleton keeps a root folder, a
 * package-mode flag, a map from package id (the CRC32 of the lowercased name) to a stack of
 * mounted AGDirectory objects, and a list of ids in load order. LoadPackage creates a directory
 * through the resource manager's directory provider, mounts it and pushes it. UnloadPackage and
 * the destructor pop directories and release them through the same provider. RandomRange and
 * SeedRandom share a separate four-word generator state.
 */
#include "gameservices/bridge/FileSystem.h"

#include <algorithm>

#include "engine/core/AGDirectory.h"
#include "engine/core/AGLog.h"
#include "engine/core/AGResourceManager.h"
#include "engine/core/Crc32Hash.h"
#include "engine/core/XmlReader.h"

namespace GameServices::Bridge {

namespace {

// The singleton, created by Instance and deleted and reset to null by Destroy.
FileSystem* g_instance = nullptr;

// Folders of the file kinds 0-15; null for none.
const char* const kFolders[16] = {
    "-Data/",
    "",
    "-Xml/Levels/",
    "-Xml/Global/",
    "-Xml/KorvoCity/",
    "-Data/Prop/",
    "",
    "-Data/",
    "-Data/",
    "-Data/Font/",
    "-Data/Widget/",
    "-Xml/Screen/",
    "",
    "",
    "-Data/AudioAsset/",
    "Video/",
};

// Null when the resource manager or its directory provider is missing.
AGBaseProvider* DirectoryProvider() {
    AGResourceManager* resources = AGResourceManager::Get();
    return resources ? resources->GetProvider(TypeKey::Directory) : nullptr;
}

}  // namespace

FileSystem* FileSystem::Instance() {
    if (!g_instance)
        g_instance = new FileSystem();
    return g_instance;
}

// Package mode is turned off in XmlReader before the instance is deleted.
void FileSystem::Destroy() {
    if (g_instance && g_instance->m_packageMode)
        GameServices::Utilities::XmlReader::SetPackageMode(false);
    delete g_instance;
    g_instance = nullptr;
}

// Unwinds in reverse load order. Each listed id releases the latest directory stacked for it, so a
// package loaded twice is released twice.
FileSystem::~FileSystem() {
    while (!m_loaded.empty()) {
        const u32 id = m_loaded.back();
        m_loaded.pop_back();
        auto it = m_packages.find(id);
        if (it == m_packages.end() || it->second.empty())
            continue;
        AGDirectory* directory = it->second.back();
        it->second.pop_back();
        Drop(directory);
    }
}

// Unmount comes before Release, the reverse of LoadPackage's Insert and Mount.
void FileSystem::Drop(AGDirectory* directory) {
    AGBaseProvider* provider = DirectoryProvider();
    if (!provider) {
        // The resource manager is gone, and with it every package object.
        AGReport("FileSystem: packages outlived the resource manager");
        return;
    }
    directory->Unmount();
    provider->Release(directory);
}

void FileSystem::SetRootPath(const TString<char>& root) {
    Instance()->m_root = root;
}

void FileSystem::UsePackages() {
    Instance()->m_packageMode = true;
    // XML files are then read from the "data" provider instead of the disk.
    GameServices::Utilities::XmlReader::SetPackageMode(true);
}

bool FileSystem::UsesPackages() {
    return Instance()->m_packageMode;
}

// In package mode only packages and videos get a disk path; every other kind is returned as its
// bare name. Otherwise the path is the root, the kind's folder (none for kinds 16 and up) and the
// name, all lowercased. For example, root "Game/", kind 2 and "Level.xml" give
// "game/-xml/levels/level.xml".
TString<char> FileSystem::GetFilePath(u32 kind, const TString<char>& name) {
    FileSystem* self = Instance();
    if (self->m_packageMode && kind != FILE_PACKAGE && kind != FILE_VIDEO)
        return name;
    TString<char> path = self->m_root;
    if (kind < 16)
        path += kFolders[kind];
    path += name;
    path.ToLower();
    return path;
}

// Lowercasing first makes names that differ only in case share one id.
u32 FileSystem::PackageId(const TString<char>& name) {
    TString<char> lower = name;
    lower.ToLower();
    return Crc32Hash(lower.c_str());
}

// A duplicate load is only logged: it mounts another directory and stacks it under the same id.
// The mount may finish later on a worker. The result is true while the mount is pending; once
// loaded, it is true if the directory is the one found mounted under its id or if it holds blocks.
bool FileSystem::LoadPackage(const TString<char>& name, bool onWorker) {
    FileSystem* self = Instance();
    const u32 id = PackageId(name);
    if (std::find(self->m_loaded.begin(), self->m_loaded.end(), id) != self->m_loaded.end())
        AGReport("you already loaded that package");
    AGBaseProvider* provider = DirectoryProvider();
    AGDirectory* directory = provider ? static_cast<AGDirectory*>(provider->Create()) : nullptr;
    if (!directory) {
        AGReport("package %s cannot be loaded: no \"directory\" provider", name.c_str());
        return false;
    }
    directory->SetNameId(id);
    directory->SetIsBase(true);
    directory->AddRef();  // held by the file system until unloaded
    provider->Insert(id, directory);
    directory->Mount(GetFilePath(FILE_PACKAGE, name).c_str(), onWorker);
    self->m_packages[id].push_back(directory);
    self->m_loaded.push_back(id);
    return !directory->Loaded() || AGDirectory::FindMounted(directory->NameId()) == directory ||
           !directory->Blocks().empty();
}

// Reports whether the latest mount of the package has finished. Returns false, with a log, if the
// package is not loaded.
bool FileSystem::IsPackageLoaded(const TString<char>& name) {
    FileSystem* self = Instance();
    const u32 id = PackageId(name);
    auto it = self->m_packages.find(id);
    if (std::find(self->m_loaded.begin(), self->m_loaded.end(), id) == self->m_loaded.end() ||
        it == self->m_packages.end() || it->second.empty()) {
        AGReport("That package was never opened!");
        return false;
    }
    return it->second.back()->Loaded();
}

// Does not create the instance. Returns true while any stacked directory has not finished loading.
bool FileSystem::HasPendingMounts() {
    if (!g_instance)
        return false;
    for (const auto& [id, mounts] : g_instance->m_packages)
        for (const AGDirectory* directory : mounts)
            if (!directory->Loaded())
                return true;
    return false;
}

// Removes one load: the first listed occurrence of the id, and the latest directory for it. The
// map entry goes when its stack empties.
void FileSystem::UnloadPackage(const TString<char>& name) {
    FileSystem* self = Instance();
    const u32 id = PackageId(name);
    auto listed = std::find(self->m_loaded.begin(), self->m_loaded.end(), id);
    auto it = self->m_packages.find(id);
    if (listed == self->m_loaded.end() || it == self->m_packages.end() || it->second.empty()) {
        AGReport(
            "you try to unload a package that has not been loaded or has already been "
            "unloaded");
        return;
    }
    self->m_loaded.erase(listed);
    AGDirectory* directory = it->second.back();
    it->second.pop_back();
    if (it->second.empty())
        self->m_packages.erase(it);
    Drop(directory);
}

namespace {
u32 g_x = 123456789;
u32 g_y = 362436069;
u32 g_z = 521288629;
u32 g_w = 88675123;
}  // namespace

// Returns a value in [min, max): min 3 and max 7 give 3 plus the new state word mod 4, so a result
// from 3 to 6. When max <= min it logs and returns min, but the state still advances.
u32 RandomRange(u32 min, u32 max) {
    const bool empty = max <= min;
    if (empty)
        AGReport("min Greater than max");
    // One xorshift step: the four words shift down, and the new last word mixes the old first word
    // with the old last.
    const u32 t = g_x ^ (g_x << 11);
    g_x = g_y;
    g_y = g_z;
    g_z = g_w;
    g_w = g_w ^ (g_w >> 19) ^ t ^ (t >> 8);
    return empty ? min : min + g_w % (max - min);
}

// Replaces the whole generator state, so equal seeds repeat the same sequence.
void SeedRandom(u32 x, u32 y, u32 z, u32 w) {
    g_x = x;
    g_y = y;
    g_z = z;
    g_w = w;
}

}  // namespace GameServices::Bridge
