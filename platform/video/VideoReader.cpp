/*
 * Decodes a media file into BGRA video frames and interleaved 16-bit audio chunks, timed in
 * kTimeUnit from the file's start. Reader::Open gives video and audio each a Track with its own
 * demuxer over the same path. Each Track discards all streams but its own, and Open decodes a
 * first sample per track to learn the frame size and audio format, holding that sample as pending.
 * NextVideoFrame and NextAudioChunk pull samples from their Track and convert them through State's
 * scaler and resampler, which are sized from those first samples. Seek moves both tracks and sets
 * skipUntil, so the next reads drop output that ends before the target.
 */
#include "platform/video/VideoReader.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <cstdlib>
#include <mutex>

namespace platform::video {

namespace {

// The output time base. av_rescale_q into it turns stream ticks into time units.
constexpr AVRational kTimeUnit{1, int(kTimeUnitsPerSecond)};

std::string AvError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

// The libraries print their own diagnostics to stderr; the caller reports failures itself,
// so they stay quiet unless the program's log is wanted on stderr too.
void QuietLibraries() {
    // call_once sets the log level a single time even when several Readers open at once. If the
    // environment variable is set, the libraries keep their default logging.
    static std::once_flag once;
    std::call_once(once, [] {
        if (!std::getenv("TALLYVOX_LOG"))
            av_log_set_level(AV_LOG_QUIET);
    });
}

// Failed makes Reader::Open give up. NoStream only leaves that track absent, so a file can still
// play its other stream.
enum class OpenResult { Ok, NoStream, Failed };

}  // namespace

// One stream of the file with its own demuxer and decoder.
struct Reader::Track {
    // Each Track owns its own format context, so video and audio read the file at independent
    // positions.
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVStream* stream = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    // Must be -1 before Open's stream loop, which picks only the first match; Close resets it.
    int index = -1;
    int64_t startPts = 0;   // the file's start, in the stream's time base
    bool draining = false;  // the demuxer is done and the decoder was told
    bool ended = false;
    bool pending = false;    // `frame` holds a decoded sample not yet handed out
    int64_t skipUntil = -1;  // after a seek: output ending before this time is dropped
    int64_t nextTime = 0;    // time of the next sample when a frame carries none

    // Close frees everything, so a Track that failed halfway through Open is released the same way
    // as an open one.
    ~Track() { Close(); }
    bool Present() const { return codec != nullptr; }

    OpenResult Open(const std::string& path, AVMediaType type, std::string& error) {
        // Close runs first because Seek calls Open again on an open Track.
        Close();
        int r = avformat_open_input(&format, path.c_str(), nullptr, nullptr);
        if (r < 0) {
            error = "cannot open \"" + path + "\": " + AvError(r);
            return OpenResult::Failed;
        }
        r = avformat_find_stream_info(format, nullptr);
        if (r < 0) {
            error = "cannot read the streams of \"" + path + "\": " + AvError(r);
            Close();
            return OpenResult::Failed;
        }
        for (unsigned i = 0; i < format->nb_streams; ++i) {
            const AVStream* s = format->streams[i];
            // Attached pictures, such as cover art, are passed over. Discarding every other stream
            // makes the demuxer drop their packets.
            if (index < 0 && s->codecpar->codec_type == type && !(s->disposition & AV_DISPOSITION_ATTACHED_PIC))
                index = int(i);
            else
                format->streams[i]->discard = AVDISCARD_ALL;
        }
        if (index < 0) {
            Close();
            return OpenResult::NoStream;
        }
        stream = format->streams[index];
        const AVCodec* decoder = avcodec_find_decoder(stream->codecpar->codec_id);
        // A missing decoder is NoStream rather than Failed, so the other stream can still be used.
        if (!decoder) {
            error = std::string("no decoder for ") + avcodec_get_name(stream->codecpar->codec_id);
            Close();
            return OpenResult::NoStream;
        }
        codec = avcodec_alloc_context3(decoder);
        packet = av_packet_alloc();
        frame = av_frame_alloc();
        if (!codec || !packet || !frame || avcodec_parameters_to_context(codec, stream->codecpar) < 0) {
            error = "out of memory";
            Close();
            return OpenResult::Failed;
        }
        // Gives the decoder the stream's time base, so it can read packet timestamps.
        codec->pkt_timebase = stream->time_base;
        r = avcodec_open2(codec, decoder, nullptr);
        if (r < 0) {
            error = std::string("cannot open the ") + decoder->name + " decoder: " + AvError(r);
            Close();
            return OpenResult::NoStream;
        }
        // Start of the file in stream ticks, which FrameTime subtracts. A container start of
        // 1,400,000 µs with a 1/90000 time base gives 126000. The stream's own start is used only
        // when the container gives none.
        startPts = 0;
        if (format->start_time != AV_NOPTS_VALUE)
            startPts = av_rescale_q(format->start_time, AV_TIME_BASE_Q, stream->time_base);
        else if (stream->start_time != AV_NOPTS_VALUE)
            startPts = stream->start_time;
        return OpenResult::Ok;
    }

    // The av_*_free calls accept null and set the pointers to null, so Close can run repeatedly.
    // Afterwards Present() is false.
    void Close() {
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
        avformat_close_input(&format);
        stream = nullptr;
        index = -1;
        draining = ended = pending = false;
        skipUntil = -1;
        nextTime = 0;
    }

    // Decodes the next frame into `frame`.
    ReadResult Decode() {
        if (!codec || ended)
            return ReadResult::EndOfStream;
        for (;;) {
            // EAGAIN means the decoder needs another packet. Once draining, EAGAIN can bring
            // nothing more, so it counts as the end.
            int r = avcodec_receive_frame(codec, frame);
            if (r == 0)
                return ReadResult::Sample;
            if (r == AVERROR_EOF || (r == AVERROR(EAGAIN) && draining)) {
                ended = true;
                return ReadResult::EndOfStream;
            }
            if (r != AVERROR(EAGAIN)) {
                ended = true;
                return ReadResult::Error;
            }
            // Any read failure counts as the end of input. The null packet switches the decoder to
            // draining so it hands out its buffered frames.
            if (av_read_frame(format, packet) < 0) {
                avcodec_send_packet(codec, nullptr);
                draining = true;
                continue;
            }
            // A packet the decoder rejects (damaged data) is skipped; the stream goes on.
            if (packet->stream_index == index)
                avcodec_send_packet(codec, packet);
            av_packet_unref(packet);
        }
    }

    // Makes `frame` the next sample to hand out: the one held back, or a newly decoded one.
    ReadResult Next() {
        if (!pending)
            return Decode();
        pending = false;
        return ReadResult::Sample;
    }

    // Stream ticks minus startPts, rescaled and clamped at 0. For example, pts 171000 with
    // startPts 126000 at 1/90000 is half a second. A frame with no timestamp takes nextTime, which
    // the readers set to the previous time plus duration.
    int64_t FrameTime() const {
        if (frame->best_effort_timestamp == AV_NOPTS_VALUE)
            return nextTime;
        const int64_t t = av_rescale_q(frame->best_effort_timestamp - startPts, stream->time_base, kTimeUnit);
        return t < 0 ? 0 : t;
    }

    // Audio frames without a duration give 0 here; NextAudioChunk takes audio timing from the
    // converted sample count instead.
    int64_t FrameDuration() const {
#if LIBAVUTIL_VERSION_INT >= AV_VERSION_INT(57, 30, 100)
        const int64_t d = frame->duration;
#else
        const int64_t d = frame->pkt_duration;
#endif
        if (d > 0)
            return av_rescale_q(d, stream->time_base, kTimeUnit);
        const AVRational rate = stream->avg_frame_rate;
        if (stream->codecpar->codec_type == AVMEDIA_TYPE_VIDEO && rate.num > 0 && rate.den > 0)
            return av_rescale(kTimeUnitsPerSecond, rate.den, rate.num);
        return 0;
    }

    bool Seek(const std::string& path, int64_t time) {
        const AVMediaType type = stream->codecpar->codec_type;
        const int64_t target = startPts + av_rescale_q(time, kTimeUnit, stream->time_base);
        // AVSEEK_FLAG_BACKWARD lands on a key frame at or before the target, so frames before it
        // are decoded again and dropped through skipUntil. Flushing clears frames buffered from
        // the old position.
        if (av_seek_frame(format, index, target, AVSEEK_FLAG_BACKWARD) >= 0) {
            avcodec_flush_buffers(codec);
        } else {
            // A container without an index or timestamps to seek by: read again from the
            // start and skip forward.
            std::string error;
            if (Open(path, type, error) != OpenResult::Ok)
                return false;
        }
        // Clearing pending drops the first sample held since Reader::Open, so it is not handed out
        // after the seek.
        draining = ended = pending = false;
        skipUntil = time;
        nextTime = time;
        return true;
    }
};

// Shared by both tracks. width and height come from the first video frame, and every later frame
// is scaled to that size.
struct Reader::State {
    std::string path;
    Track video;
    Track audio;
    uint32_t width = 0;
    uint32_t height = 0;
    AudioFormat audioFormat;
    int64_t duration = 0;
    SwsContext* scaler = nullptr;
    SwrContext* resampler = nullptr;
    // What the resampler was set up for; a change of input rebuilds it.
    AVChannelLayout resamplerLayout{};
    int resamplerFormat = -1;
    int resamplerRate = 0;

    ~State() {
        sws_freeContext(scaler);
        swr_free(&resampler);
        av_channel_layout_uninit(&resamplerLayout);
    }

    // The resampler is reused while format, rate and layout match, and rebuilt otherwise. The
    // output is always interleaved S16 at the channel count and rate chosen in Open. An
    // unspecified channel order is replaced by the default layout for the same count.
    bool SetUpResampler(const AVFrame& f) {
        if (resampler && f.format == resamplerFormat && f.sample_rate == resamplerRate &&
            av_channel_layout_compare(&f.ch_layout, &resamplerLayout) == 0)
            return true;
        swr_free(&resampler);
        av_channel_layout_uninit(&resamplerLayout);
        if (f.ch_layout.nb_channels <= 0 || f.sample_rate <= 0)
            return false;
        AVChannelLayout in{};
        if (f.ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
            av_channel_layout_default(&in, f.ch_layout.nb_channels);
        else if (av_channel_layout_copy(&in, &f.ch_layout) < 0)
            return false;
        AVChannelLayout out{};
        av_channel_layout_default(&out, audioFormat.channels);
        const int r = swr_alloc_set_opts2(&resampler, &out, AV_SAMPLE_FMT_S16, int(audioFormat.samplesPerSec), &in,
                                          AVSampleFormat(f.format), f.sample_rate, 0, nullptr);
        av_channel_layout_uninit(&out);
        if (r < 0 || swr_init(resampler) < 0) {
            av_channel_layout_uninit(&in);
            swr_free(&resampler);
            return false;
        }
        // On success, `in` passes to resamplerLayout, which the destructor or the next rebuild
        // uninitialises. On failure it is released above.
        resamplerLayout = in;
        resamplerFormat = f.format;
        resamplerRate = f.sample_rate;
        return true;
    }

    bool ConvertVideo(VideoFrame& out) {
        const AVFrame& f = *video.frame;
        // Odd sizes in mid-stream are refused before scaling, as in Open.
        if (f.width <= 0 || f.height <= 0 || uint32_t(f.width) > kMaxFrameSize || uint32_t(f.height) > kMaxFrameSize)
            return false;
        // sws_getCachedContext reuses the scaler while source and target parameters stay the same.
        scaler = sws_getCachedContext(scaler, f.width, f.height, AVPixelFormat(f.format), int(width), int(height),
                                      AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr);
        if (!scaler)
            return false;
        out.width = width;
        out.height = height;
        // One packed plane of 4 bytes per pixel, so 640×360 gives 921600 bytes with a stride of
        // 2560.
        out.pixels.resize(size_t(width) * height * 4);
        uint8_t* planes[4] = {out.pixels.data(), nullptr, nullptr, nullptr};
        const int strides[4] = {int(width * 4), 0, 0, 0};
        // Success means all rows of the target were written.
        return sws_scale(scaler, f.data, f.linesize, 0, f.height, planes, strides) == int(height);
    }

    // Converts the decoded audio frame; false when it cannot be converted.
    bool ConvertAudio(AudioChunk& out) {
        const AVFrame& f = *audio.frame;
        if (!SetUpResampler(f))
            return false;
        // An upper bound on the output, including samples the resampler still holds. The buffer is
        // cut down to the actual count afterwards.
        const int capacity = swr_get_out_samples(resampler, f.nb_samples);
        if (capacity < 0)
            return false;
        const uint32_t block = audioFormat.BlockAlign();
        out.data.resize(size_t(capacity) * block);
        uint8_t* dst = out.data.data();
        // got may be 0 while the resampler buffers. NextAudioChunk skips such chunks.
        const int got =
            swr_convert(resampler, &dst, capacity, const_cast<const uint8_t**>(f.extended_data), f.nb_samples);
        if (got < 0)
            return false;
        out.data.resize(size_t(got) * block);
        return true;
    }
};

Reader::Reader() = default;

Reader::~Reader() = default;

bool Reader::Open(const std::string& path, std::string& error) {
    QuietLibraries();
    Close();
    // The state is built locally and stored only at the end. After the Close above, any failure
    // leaves the Reader closed.
    auto state = std::make_unique<State>();
    state->path = path;
    std::string streamError;
    const OpenResult v = state->video.Open(path, AVMEDIA_TYPE_VIDEO, streamError);
    if (v == OpenResult::Failed) {
        error = streamError;
        return false;
    }
    const OpenResult a = state->audio.Open(path, AVMEDIA_TYPE_AUDIO, streamError);
    if (a == OpenResult::Failed) {
        error = streamError;
        return false;
    }

    // The first sample of each stream proves it decodes and tells the real frame size and
    // sample layout, which headers do not always give.
    if (state->video.Present()) {
        const AVFrame& f = *state->video.frame;
        // f refers to the AVFrame that Decode fills, so the checks read the new sample.
        if (state->video.Decode() == ReadResult::Sample && f.width > 0 && f.height > 0 &&
            uint32_t(f.width) <= kMaxFrameSize && uint32_t(f.height) <= kMaxFrameSize) {
            state->width = uint32_t(f.width);
            state->height = uint32_t(f.height);
            state->video.pending = true;
        } else {
            streamError = "the video stream cannot be decoded";
            state->video.Close();
        }
    }
    if (state->audio.Present()) {
        const AVFrame& f = *state->audio.frame;
        if (state->audio.Decode() == ReadResult::Sample && f.ch_layout.nb_channels > 0 && f.sample_rate >= 1000 &&
            f.sample_rate <= 192000) {
            // More than two channels become stereo, which the resampler downmixes; 6 channels give
            // 2.
            state->audioFormat.channels = f.ch_layout.nb_channels == 1 ? 1 : 2;
            state->audioFormat.samplesPerSec = uint32_t(f.sample_rate);
            state->audio.pending = true;
        } else {
            streamError = "the audio stream cannot be decoded";
            state->audio.Close();
        }
    }
    if (!state->video.Present() && !state->audio.Present()) {
        // streamError holds the last message set, so the audio reason is shown when both streams
        // fail.
        error = "\"" + path + "\" has no playable stream" + (streamError.empty() ? "" : " (" + streamError + ")");
        return false;
    }
    // The container duration, in AV_TIME_BASE microseconds, is read from the video's format
    // context when video is present.
    const AVFormatContext* format = state->video.Present() ? state->video.format : state->audio.format;
    if (format->duration != AV_NOPTS_VALUE && format->duration > 0)
        state->duration = av_rescale_q(format->duration, AV_TIME_BASE_Q, kTimeUnit);
    m_state = std::move(state);
    return true;
}

void Reader::Close() {
    m_state.reset();
}

bool Reader::IsOpen() const {
    return m_state != nullptr;
}

bool Reader::HasVideo() const {
    return m_state && m_state->video.Present();
}

bool Reader::HasAudio() const {
    return m_state && m_state->audio.Present();
}

uint32_t Reader::Width() const {
    return HasVideo() ? m_state->width : 0;
}

uint32_t Reader::Height() const {
    return HasVideo() ? m_state->height : 0;
}

const AudioFormat& Reader::GetAudioFormat() const {
    static const AudioFormat kNone;
    // A static empty format keeps the returned reference valid when there is no audio.
    return HasAudio() ? m_state->audioFormat : kNone;
}

int64_t Reader::Duration() const {
    return m_state ? m_state->duration : 0;
}

ReadResult Reader::NextVideoFrame(VideoFrame& out) {
    if (!HasVideo())
        return ReadResult::Error;
    Track& t = m_state->video;
    for (;;) {
        if (const ReadResult r = t.Next(); r != ReadResult::Sample)
            return r;
        const int64_t time = t.FrameTime();
        const int64_t duration = t.FrameDuration();
        // nextTime is updated before any skipping, so skipped frames without timestamps still move
        // the time forward.
        t.nextTime = time + duration;
        // After a seek, frames that end before the target are passed over; without a
        // duration, every frame before the target is.
        if (t.skipUntil >= 0) {
            // With skipUntil at 2.00 s, a frame at 1.96 s lasting 0.04 s ends at 2.00 s and is
            // dropped; one at 1.98 s is kept and ends the skipping.
            if (duration > 0 ? time + duration <= t.skipUntil : time < t.skipUntil)
                continue;
            t.skipUntil = -1;
        }
        if (!m_state->ConvertVideo(out)) {
            // Marking the track ended makes later calls return EndOfStream.
            t.ended = true;
            return ReadResult::Error;
        }
        out.time = time;
        out.duration = duration;
        return ReadResult::Sample;
    }
}

ReadResult Reader::NextAudioChunk(AudioChunk& out) {
    if (!HasAudio())
        return ReadResult::Error;
    Track& t = m_state->audio;
    const AudioFormat& format = m_state->audioFormat;
    for (;;) {
        if (const ReadResult r = t.Next(); r != ReadResult::Sample)
            return r;
        int64_t time = t.FrameTime();
        if (!m_state->ConvertAudio(out)) {
            t.ended = true;
            return ReadResult::Error;
        }
        const uint32_t block = format.BlockAlign();
        uint64_t frames = out.data.size() / block;
        // Duration from the converted frames: 1024 frames at 48000 Hz last 1024 ×
        // kTimeUnitsPerSecond / 48000.
        int64_t duration = av_rescale(int64_t(frames), kTimeUnitsPerSecond, format.samplesPerSec);
        t.nextTime = time + duration;
        if (t.skipUntil >= 0) {
            if (time + duration <= t.skipUntil)
                continue;
            // Audio starts exactly at the target: the chunk's earlier frames go.
            if (time < t.skipUntil) {
                // Frames before the target. At 1.99 s with a target of 2.00 s and 48000 Hz, 480
                // frames are dropped. The clamp keeps the erase inside the chunk.
                uint64_t drop = uint64_t(av_rescale(t.skipUntil - time, format.samplesPerSec, kTimeUnitsPerSecond));
                if (drop > frames)
                    drop = frames;
                out.data.erase(out.data.begin(), out.data.begin() + ptrdiff_t(drop * block));
                frames -= drop;
                time = t.skipUntil;
                // The duration shrinks to what remains between the target and the chunk's end.
                duration = t.nextTime - time;
            }
            t.skipUntil = -1;
            if (frames == 0)
                continue;
        }
        // Chunks that the resampler left empty are never returned.
        if (frames == 0)
            continue;
        out.time = time;
        out.duration = duration;
        return ReadResult::Sample;
    }
}

bool Reader::Seek(int64_t time) {
    if (!m_state)
        return false;
    // Negative times are clamped to the start of the file.
    if (time < 0)
        time = 0;
    bool ok = true;
    // Each track seeks on its own. A track that fails is marked ended, so its reads return
    // EndOfStream, and the result is false if either track failed.
    if (m_state->video.Present() && !m_state->video.Seek(m_state->path, time)) {
        m_state->video.ended = true;
        ok = false;
    }
    if (m_state->audio.Present() && !m_state->audio.Seek(m_state->path, time)) {
        m_state->audio.ended = true;
        ok = false;
    }
    return ok;
}

}  // namespace platform::video
