#pragma once
// Knows where the save file lives and how large it may be, and opens it as a stream.
#include <string>

#include "engine/core/AGSingleton.h"
#include "engine/core/PCFileStream.h"
#include "engine/core/TString.h"

class PCSavegameManager : public AGSingleton<PCSavegameManager> {
public:
    static constexpr u32 kDefaultMaxSize = 0x80000;

    static constexpr const char* kLockName = "savegame.lock";

    // The save folder "<data home>/Korvo Inc/<title>" in `folder` (empty without a data home or
    // a title), created with its parents; true when it exists afterwards.
    static bool Folder(const char* title, std::string& folder);

    // The path is "<save folder>/savegame.bin", the folder kept even when it cannot be written
    // in; empty when the folder cannot be made, and then no stream opens. Either oddity is logged.
    explicit PCSavegameManager(const char* title);
    PCSavegameManager(const PCSavegameManager&) = delete;
    PCSavegameManager& operator=(const PCSavegameManager&) = delete;

    // The size limit: the configuration value "MaxSaveGameSize" when present and not 0,
    // else 524,288 bytes.
    void ReadMaxSize();
    u32 GetMaxSize() const { return m_maxSize; }
    const TString<char>& GetPath() const { return m_path; }

    // A new stream on the save file (the caller deletes it), or null when the open fails or
    // there is no save folder.
    // With the write bit the stream writes a fresh "savegame.bin.tmp" beside the file and
    // its Commit puts it in the file's place, so the save is never rewritten in place: a
    // stream closed or failing before Commit leaves the previous save as it was.
    PCFileStream* OpenFile(u32 mode);

private:
    TString<char> m_path;
    u32 m_maxSize = 0;
};
