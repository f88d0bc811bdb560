/*
 * Implements voice volume, output routing and matrix, and the source voice's buffer queue. On each
 * Process a source voice first reports the ends of flushed buffers. It then walks its ring of
 * queued buffers with a 32.32 fixed-point position, linearly interpolating one frame per output
 * frame and ending or looping buffers through its callback. SendToDestination then applies the
 * matrix and volume and adds the result into the destination's input area, which only submix and
 * mastering voices own. A voice with no explicit output sends to whatever Engine::Master() is at
 * that moment.
 */
#include "platform/audio/AudioVoice.h"

#include <algorithm>
#include <cstring>

#include "platform/audio/AudioEngine.h"

namespace platform::audio {

namespace {

using Guard = std::lock_guard<std::recursive_mutex>;

// Written as !(v > 0) so that NaN, which fails every comparison, maps to 0 along with negatives;
// 1.5 becomes 1.0 and 0.25 stays.
float ClampVolume(float v) {
    if (!(v > 0.0f))  // negative or NaN
        return 0.0f;
    return v > 1.0f ? 1.0f : v;
}

}  // namespace

// ---------------------------------------------------------------------------------------- Voice

Voice::Voice(Engine& engine, VoiceKind kind, uint32_t channels) : m_engine(engine), m_kind(kind), m_channels(channels) {
    // Only voices that receive mixes get an input area of kPassFrames interleaved frames; source
    // voices read their own buffers.
    if (kind != VoiceKind::Source)
        m_input.assign(size_t(kPassFrames) * channels, 0.0f);
    ResetMatrix();
}

void Voice::SetVolume(float volume) {
    Guard guard(m_engine.m_lock);
    m_volume = ClampVolume(volume);
}

float Voice::GetVolume() const {
    Guard guard(m_engine.m_lock);
    return m_volume;
}

// Falls back to the engine's mastering voice, which is null until one is created, so a voice can
// have no destination.
Voice* Voice::Destination() const {
    if (m_kind == VoiceKind::Mastering)
        return nullptr;
    return m_output ? m_output : m_engine.m_master;
}

bool Voice::SetOutputVoice(Voice* destination) {
    Guard guard(m_engine.m_lock);
    if (m_kind == VoiceKind::Mastering || destination == this)
        return false;
    if (destination && destination->m_kind == VoiceKind::Source)
        return false;
    // Stored as null so the voice keeps following Engine::Master().
    if (destination && destination->m_kind == VoiceKind::Mastering)
        destination = nullptr;
    m_output = destination;
    ResetMatrix();
    return true;
}

Voice* Voice::GetOutputVoice() const {
    Guard guard(m_engine.m_lock);
    return Destination();
}

// Rows are destination channels, each m_channels wide. Mono fans out at full level, a mono
// destination averages (stereo to mono gives 0.5 and 0.5), and otherwise channel s feeds output s,
// so source channels beyond the output's count are dropped.
void Voice::ResetMatrix() {
    m_matrix.fill(0.0f);
    Voice* dest = Destination();
    uint32_t out = dest ? dest->m_channels : kOutputChannels;
    for (uint32_t d = 0; d < out; ++d) {
        for (uint32_t s = 0; s < m_channels; ++s) {
            float level = 0.0f;
            if (m_channels == 1)
                level = 1.0f;  // mono feeds every output channel
            else if (out == 1)
                level = 1.0f / float(m_channels);
            else if (s == d)
                level = 1.0f;
            m_matrix[d * m_channels + s] = level;
        }
    }
}

// A null destination means the current one. Shapes must match exactly, and nothing matches while
// there is no destination.
bool Voice::MatrixShapeMatches(Voice* destination, uint32_t sourceChannels, uint32_t destinationChannels) const {
    const Voice* dest = Destination();
    return dest && (!destination || destination == dest) && sourceChannels == m_channels &&
           destinationChannels == dest->m_channels;
}

bool Voice::SetOutputMatrix(Voice* destination, uint32_t sourceChannels, uint32_t destinationChannels,
                            const float* levels) {
    Guard guard(m_engine.m_lock);
    if (!levels || !MatrixShapeMatches(destination, sourceChannels, destinationChannels))
        return false;
    std::copy_n(levels, sourceChannels * destinationChannels, m_matrix.begin());
    return true;
}

bool Voice::GetOutputMatrix(Voice* destination, uint32_t sourceChannels, uint32_t destinationChannels,
                            float* levels) const {
    Guard guard(m_engine.m_lock);
    if (!levels || !MatrixShapeMatches(destination, sourceChannels, destinationChannels))
        return false;
    std::copy_n(m_matrix.begin(), sourceChannels * destinationChannels, levels);
    return true;
}

void Voice::DestroyVoice() {
    m_engine.Remove(this);
}

// Adds rather than stores, because several voices accumulate into one input area; count must not
// exceed kPassFrames, the size of that area. Each output sample is a matrix row dotted with the
// input frame, times the volume.
void Voice::SendToDestination(const float* frames, uint32_t count) {
    Voice* dest = Destination();
    if (!dest || m_volume == 0.0f)
        return;
    const uint32_t in = m_channels;
    const uint32_t out = dest->m_channels;
    float* target = dest->m_input.data();
    for (uint32_t f = 0; f < count; ++f) {
        const float* src = frames + size_t(f) * in;
        float* dst = target + size_t(f) * out;
        for (uint32_t d = 0; d < out; ++d) {
            const float* row = &m_matrix[d * in];
            float sum = 0.0f;
            for (uint32_t s = 0; s < in; ++s)
                sum += row[s] * src[s];
            dst[d] += sum * m_volume;
        }
    }
}

SubmixVoice::SubmixVoice(Engine& engine, uint32_t channels, uint32_t stage)
    : Voice(engine, VoiceKind::Submix, channels), m_stage(stage) {}

MasteringVoice::MasteringVoice(Engine& engine) : Voice(engine, VoiceKind::Mastering, kOutputChannels) {}

// ---------------------------------------------------------------------------------- SourceVoice

SourceVoice::SourceVoice(Engine& engine, const WaveFormat& format, VoiceCallback* callback)
    : Voice(engine, VoiceKind::Source, format.channels), m_format(format), m_callback(callback) {
    // Source frames advanced per output frame in 32.32 fixed point: a source at kMixRate steps
    // 1<<32 (one frame), and one at half that rate steps 1<<31.
    m_step = (uint64_t(format.samplesPerSec) << 32) / kMixRate;
    m_work.assign(size_t(kPassFrames) * format.channels, 0.0f);
}

void SourceVoice::Start() {
    Guard guard(m_engine.m_lock);
    m_running = true;
}

void SourceVoice::Stop() {
    Guard guard(m_engine.m_lock);
    m_running = false;
}

bool SourceVoice::IsRunning() const {
    Guard guard(m_engine.m_lock);
    return m_running;
}

bool SourceVoice::SubmitSourceBuffer(const AudioBuffer& buffer) {
    Guard guard(m_engine.m_lock);
    // Flushed buffers whose end is still owed count as in use.
    if (m_count + m_flushedCount >= kMaxQueuedBuffers)
        return false;
    // Only whole frames are accepted. A zero-byte buffer without data passes and is later ended
    // without playing.
    if (buffer.audioBytes % m_format.blockAlign != 0 || (buffer.audioBytes && !buffer.audioData))
        return false;
    Queued& q = m_ring[(m_head + m_count) % kMaxQueuedBuffers];
    q.buffer = buffer;
    q.frames = buffer.audioBytes / m_format.blockAlign;
    q.loopsLeft = buffer.loopCount;
    q.started = false;
    ++m_count;
    return true;
}

void SourceVoice::FlushSourceBuffers() {
    Guard guard(m_engine.m_lock);
    // A running voice's started head is mid-play and keeps playing. Every other buffer becomes an
    // owed end, reported by OnBufferEnd at the start of the next Process.
    const uint32_t keep = (m_running && m_count > 0 && At(0).started) ? 1 : 0;
    for (uint32_t i = keep; i < m_count; ++i)
        m_flushed[m_flushedCount++] = At(i).buffer.context;
    m_count = keep;
    if (keep == 0) {
        m_position = 0;
        m_samplesPlayed = 0;
    }
}

VoiceState SourceVoice::GetState() const {
    Guard guard(m_engine.m_lock);
    VoiceState state;
    state.currentBufferContext = m_count ? At(0).buffer.context : nullptr;
    state.buffersQueued = m_count;
    state.samplesPlayed = m_samplesPlayed;
    return state;
}

// 8-bit PCM is unsigned around 128 (0 gives -1.0, 255 about 0.992). 16-bit is signed (-32768 gives
// -1.0). Float is copied as stored.
float SourceVoice::SampleAt(const Queued& queued, uint32_t frame, uint32_t channel) const {
    const uint8_t* p = queued.buffer.audioData + size_t(frame) * m_format.blockAlign;
    if (m_format.formatTag == kFormatFloat) {
        float v;
        std::memcpy(&v, p + channel * 4, 4);
        return v;
    }
    if (m_format.bitsPerSample == 8)
        return (float(p[channel]) - 128.0f) * (1.0f / 128.0f);
    int16_t v;
    std::memcpy(&v, p + channel * 2, 2);
    return float(v) * (1.0f / 32768.0f);
}

// Gives the frame after `frame` for interpolation. Past the head's end it wraps to frame 0 if the
// head loops, else takes frame 0 of the first later non-empty buffer, else repeats `frame` so the
// last sample is held.
void SourceVoice::NextFrame(uint32_t frame, float* out) const {
    const Queued& head = At(0);
    const Queued* from = &head;
    uint32_t index = frame + 1;
    if (index >= head.frames) {
        index = 0;
        if (head.loopsLeft == 0) {
            from = nullptr;
            for (uint32_t i = 1; i < m_count && !from; ++i)
                if (At(i).frames > 0)
                    from = &At(i);
        }
        if (!from) {  // nothing follows: hold the last frame
            from = &head;
            index = frame;
        }
    }
    for (uint32_t c = 0; c < m_channels; ++c)
        out[c] = SampleAt(*from, index, c);
}

// A looping non-empty head stays queued and counts down (kLoopInfinite never does). The buffer is
// copied before popping because the callback may submit into the freed slot.
void SourceVoice::EndHead() {
    Queued& head = At(0);
    if (head.loopsLeft > 0 && head.frames > 0) {
        if (head.loopsLeft != kLoopInfinite)
            --head.loopsLeft;
        if (m_callback)
            m_callback->OnLoopEnd(head.buffer.context);
        return;
    }
    const AudioBuffer ended = head.buffer;
    m_head = (m_head + 1) % kMaxQueuedBuffers;
    --m_count;
    if (m_callback) {
        m_callback->OnBufferEnd(ended.context);
        if (ended.flags & kEndOfStream)
            m_callback->OnStreamEnd();
    }
}

void SourceVoice::Process(uint32_t count) {
    if (m_flushedCount && m_callback) {
        // Copy first: a handler may flush again.
        std::array<void*, kMaxQueuedBuffers> owed;
        const uint32_t n = m_flushedCount;
        std::copy_n(m_flushed.begin(), n, owed.begin());
        m_flushedCount = 0;
        for (uint32_t i = 0; i < n; ++i)
            m_callback->OnBufferEnd(owed[i]);
    } else {
        // No one to tell. (Ends a handler flushed above wait for the next pass.)
        m_flushedCount = 0;
    }
    if (!m_running)
        return;

    if (m_callback) {
        // Both in frames from the start of the head buffer.
        uint64_t needed = ((m_position + m_step * count) >> 32) + 1;
        uint64_t available = 0;
        for (uint32_t i = 0; i < m_count; ++i)
            available += At(i).frames;
        uint64_t missing = needed > available ? needed - available : 0;
        m_callback->OnVoiceProcessingPassStart(uint32_t(std::min<uint64_t>(missing * m_format.blockAlign, UINT32_MAX)));
    }

    const uint32_t channels = m_channels;
    // When the queue runs dry, the frames not produced stay zero, so count frames are still sent,
    // ending in silence.
    std::fill(m_work.begin(), m_work.begin() + size_t(count) * channels, 0.0f);
    float next[kMaxChannels];
    uint32_t produced = 0;
    while (produced < count && m_count > 0) {
        Queued& head = At(0);
        if (!head.started) {
            head.started = true;
            if (m_callback)
                m_callback->OnBufferStart(head.buffer.context);
            if (m_count == 0)
                break;
            continue;  // the handler may have changed the queue
        }
        if (head.frames == 0) {
            EndHead();
            continue;
        }
        // The integer part is the head's frame and the fraction is the weight toward the next
        // frame: 0x180000000 gives frame 1, halfway to frame 2.
        const uint32_t frame = uint32_t(m_position >> 32);
        const float frac = float(m_position & 0xffffffffu) * (1.0f / 4294967296.0f);
        NextFrame(frame, next);
        float* dst = &m_work[size_t(produced) * channels];
        for (uint32_t c = 0; c < channels; ++c) {
            const float s0 = SampleAt(head, frame, c);
            dst[c] = s0 + (next[c] - s0) * frac;
        }
        ++produced;
        const uint64_t advanced = m_position + m_step;
        // Counts whole source frames crossed, so at steps below 1<<32 some output frames add 0.
        m_samplesPlayed += (advanced >> 32) - (m_position >> 32);
        m_position = advanced;
        // Carries the overrun into the next buffer, or back into a looping head. It loops because
        // one step can cross several short buffers.
        while (m_count > 0 && (m_position >> 32) >= At(0).frames) {
            m_position -= uint64_t(At(0).frames) << 32;
            EndHead();
        }
        // Lets the next submitted buffer play from its start.
        if (m_count == 0)
            m_position = 0;
    }
    SendToDestination(m_work.data(), count);
    if (m_callback)
        m_callback->OnVoiceProcessingPassEnd();
}

}  // namespace platform::audio
