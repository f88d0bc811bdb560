#include "engine/core/PCSavegameManager.h"

#include <unistd.h>

#include <cstring>
#include <string>

#include "engine/core/AGApplication.h"
#include "engine/core/AGLog.h"
#include "platform/core/XdgPaths.h"

bool PCSavegameManager::Folder(const char* title, std::string& folder) {
    folder.clear();
    std::string base = platform::DataHome();
    while (base.size() > 1 && base.back() == '/')
        base.pop_back();
    if (base.empty() || !title || !*title)
        return false;
    folder = base + "/Korvo Inc/" + title;
    return platform::MakeFolders(folder);
}

// A folder that cannot be written in is still the save's place: the save there is read, and a
// failed write is put to the player. Without a folder nothing is saved, and the player is told
// at the first save: a save kept anywhere else (a temporary folder other users share) would be
// lost or read by others.
PCSavegameManager::PCSavegameManager(const char* title) {
    std::string folder;
    if (!Folder(title, folder)) {
        AGReport("The save folder %s cannot be made: the game will not be saved", folder.c_str());
        return;
    }
    if (access(folder.c_str(), W_OK | X_OK) != 0)
        AGReport("The save folder %s cannot be written: the game will not be saved", folder.c_str());
    m_path = (folder + "/savegame.bin").c_str();
}

void PCSavegameManager::ReadMaxSize() {
    m_maxSize = kDefaultMaxSize;
    if (const void* value = FindConfigValue("MaxSaveGameSize", ConfigEntries())) {
        u32 configured;
        memcpy(&configured, value, sizeof configured);
        if (configured != 0)
            m_maxSize = configured;
    }
}

PCFileStream* PCSavegameManager::OpenFile(u32 mode) {
    if (m_path.IsEmpty())
        return nullptr;
    PCFileStream* stream = new PCFileStream();
    const bool opened = (mode & PCFileStream::kModeWrite)
                            ? stream->OpenReplacing((m_path + ".tmp").c_str(), m_path.c_str(), mode)
                            : stream->Open(m_path.c_str(), mode);
    if (!opened) {
        delete stream;
        return nullptr;
    }
    return stream;
}
