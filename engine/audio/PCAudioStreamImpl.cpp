/*
 * Plays an Ogg Vorbis file read from disk through a window over one read buffer borrowed from the
 * manager. Open resolves the descriptor's data file inside its package folder and releases the
 * descriptor once its name and parameters are copied. It then opens the window and the playback
 * over it, passing the window's Settle as the playback's settle callback. Close returns the read
 * buffer, and Open runs Close on every failure.
 */
#include "engine/audio/PCAudioStreamImpl.h"

#include "engine/audio/PCAudioManagerImpl.h"
#include "engine/audio/PCOggCallbacks.h"
#include "engine/audio/PCSound.h"
#include "engine/core/AGDirectory.h"
#include "engine/core/AGLog.h"

AGAudioStreamImpl* CreatePCAudioStreamImpl() {
    return new PCAudioStreamImpl();
}

// Registers this implementation as the factory that AGAudioStream uses.
AGAudioStreamImpl::Factory AGAudioStreamImpl::s_factory = &CreatePCAudioStreamImpl;

PCAudioStreamImpl::PCAudioStreamImpl() : PCAudioPlayer(&AGAudioManagerImpl::Streams) {}

PCAudioStreamImpl::~PCAudioStreamImpl() {
    Close();
}

u32 PCAudioStreamImpl::GetState() const {
    // While the worker decodes, the window is its own: count its reads as in flight.
    const bool reading = m_playback.Decoding() || m_window.ReadInFlight();
    // kReadInFlight is derived from the live window and decode state instead of the stored bit, so
    // callers see reads in progress that m_state does not record.
    return reading ? m_state | kReadInFlight : m_state & ~kReadInFlight;
}

bool PCAudioStreamImpl::Open(const char* descriptorName) {
    Close();
    PCSound* descriptor = PCSound::Acquire(descriptorName);
    if (!descriptor)
        return false;
    const TString<char> dataName = descriptor->GetDataName();
    const AGDirectory* package = AGDirectory::FindMounted(descriptor->DirectoryId());
    const TString<char> packageFolder = package ? package->Path() : TString<char>();
    for (u32 i = 0; i < 3; ++i)
        m_params[i] = descriptor->GetParameter(i);
    // The descriptor is released early, and only the copied name, folder and parameters are used
    // after this point.
    PCSound::Give(descriptor);
    std::string path;
    if (!PCStreamWindow::FindDataFile(dataName.c_str(), packageFolder.c_str(), path)) {
        Close();
        return false;
    }

    // Each open stream holds one read buffer, which matches the one-per-stream count that
    // Initialize allocates.
    m_readBuffer = m_manager ? m_manager->TakeReadBuffer() : nullptr;
    if (!m_readBuffer) {
        AGReport("Audio: no free read buffer for stream %s.", path.c_str());
        Close();
        return false;
    }
    if (!m_window.Open(path.c_str(), m_readBuffer)) {
        AGReport("Audio: stream file \"%s\" cannot be opened.", path.c_str());
        Close();
        return false;
    }
    const auto settle = [](void* window) { static_cast<PCStreamWindow*>(window)->Settle(); };
    if (!m_playback.Open(&m_window, PCStreamCallbacks(), path.c_str(), settle)) {
        Close();
        return false;
    }
    m_state |= kOpen;
    return true;
}

void PCAudioStreamImpl::Close() {
    m_playback.Close();
    m_window.Close();
    if (m_readBuffer && m_manager)
        m_manager->GiveReadBuffer(m_readBuffer);
    m_readBuffer = nullptr;
    m_params[0] = m_params[1] = m_params[2] = 0;
}
