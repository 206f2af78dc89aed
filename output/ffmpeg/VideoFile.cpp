/*
 * Encodes 4:2:0 pictures with an FFmpeg encoder and muxes them into the new file an OutputFile
 * opens. Open builds the output context first, because OpenEncoder reads the muxer's global-header
 * flag. OpenEncoder then configures and opens the codec, and OpenMuxer adds the stream, opens the
 * file under the interrupt callback and writes the header. Write sends one frame and drains the
 * packets that are ready. Finish flushes the encoder, writes the trailer and closes the file, and
 * Commit hands over to the OutputFile; every FFmpeg failure becomes words through Why.
 */
#include "output/ffmpeg/VideoFile.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <span>
#include <utility>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/error.h>
#include <libavutil/log.h>
}

#include "output/files/Interruption.h"
#include "output/formats/YuvPicture.h"
#include "output/qt/OutputFile.h"

namespace {

// Closes the file the muxer writes, if one was opened, before freeing the context; avio_closep
// also nulls pb, so a later close sees nothing.
struct FreeMuxer {
    void operator()(AVFormatContext* muxer) const
    {
        if (muxer->pb != nullptr) {
            avio_closep(&muxer->pb);
        }
        avformat_free_context(muxer);
    }
};
struct FreeEncoder {
    void operator()(AVCodecContext* encoder) const { avcodec_free_context(&encoder); }
};
struct FreeFrame {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct FreePacket {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};

// Options handed to FFmpeg, freed however the call went.
class Options {
public:
    Options() = default;
    ~Options() { av_dict_free(&m_dictionary); }
    Options(const Options&) = delete;
    Options& operator=(const Options&) = delete;

    void Set(const char* key, const char* value) { av_dict_set(&m_dictionary, key, value, 0); }
    void Set(const char* key, int value) { av_dict_set_int(&m_dictionary, key, value, 0); }
    // Calls such as avcodec_open2 take the entries they recognise out of the dictionary and leave
    // the rest in it; what is left is not checked here.
    [[nodiscard]] AVDictionary** Get() { return &m_dictionary; }

private:
    AVDictionary* m_dictionary = nullptr;
};

// The muxer's interrupt callback: a nonzero return makes a blocked avio call give up with
// AVERROR_EXIT.
int Interrupted(void* /*unused*/)
{
    return Interruption::Pending() != 0 ? 1 : 0;
}

// AVERROR_EXIT gets its own word, since Interrupted and Drain use it for a pending signal.
std::string Why(int status)
{
    if (status == AVERROR_EXIT) {
        return "interrupted";
    }
    std::array<char, AV_ERROR_MAX_STRING_SIZE> text{};
    av_strerror(status, text.data(), text.size());
    return text.data();
}

} // namespace

struct VideoFile::Parts {
    std::unique_ptr<OutputFile> file;
    std::unique_ptr<AVFormatContext, FreeMuxer> muxer;
    std::unique_ptr<AVCodecContext, FreeEncoder> encoder;
    std::unique_ptr<AVFrame, FreeFrame> frame;
    std::unique_ptr<AVPacket, FreePacket> packet;
    // Owned by the muxer, not by Parts; null until OpenMuxer adds it.
    AVStream* stream = nullptr;
    // Frames given to the encoder, which is also the pts of the next frame in ticks of 1/fps.
    long long sent = 0;
    // Packets muxed into the file so far.
    long long written = 0;

    [[nodiscard]] bool OpenEncoder(const Settings& settings, std::string& error);
    [[nodiscard]] bool OpenMuxer(const Settings& settings, const std::string& url, std::string& error);
    // Hands every packet the encoder has ready to the file.
    [[nodiscard]] bool Drain(const std::function<void(long long)>& progress, std::string& error);
};

bool VideoFile::Available()
{
    // This build links the FFmpeg libraries.
    return true;
}

bool VideoFile::Parts::OpenEncoder(const Settings& settings, std::string& error)
{
    const AVCodec* codec = avcodec_find_encoder_by_name(settings.format->encoder);
    if (codec == nullptr) {
        error = std::string("the FFmpeg libraries here have no ") + settings.format->encoder + " encoder";
        return false;
    }
    encoder.reset(avcodec_alloc_context3(codec));
    frame.reset(av_frame_alloc());
    packet.reset(av_packet_alloc());
    // Any of the three allocations failing is reported as out of memory; whatever did succeed is
    // freed by its unique pointer when Parts goes.
    if (!encoder || !frame || !packet) {
        error = Why(AVERROR(ENOMEM));
        return false;
    }
    AVCodecContext& e = *encoder;
    e.width = settings.width;
    e.height = settings.height;
    e.pix_fmt = AV_PIX_FMT_YUV420P;
    // One tick per frame: at 30 frames per second the time base is 1/30 and frame n has pts n.
    e.time_base = AVRational{1, settings.framesPerSecond};
    e.framerate = AVRational{settings.framesPerSecond, 1};
    e.sample_aspect_ratio = AVRational{1, 1};
    // What YuvPicture makes, said in the stream so that players agree.
    e.color_range = AVCOL_RANGE_MPEG;
    e.colorspace = AVCOL_SPC_BT709;
    e.color_primaries = AVCOL_PRI_BT709;
    e.color_trc = AVCOL_TRC_BT709;
    e.chroma_sample_location = AVCHROMA_LOC_CENTER;
    e.thread_count = 0; // as many as there are cores
    // This reads the muxer that Open set up, so OpenEncoder must follow it; formats with this flag
    // want the codec headers in extradata.
    if ((muxer->oformat->flags & AVFMT_GLOBALHEADER) != 0) {
        e.flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    }
    Options options;
    // Every encoder is given crf, whether or not it knows the option.
    options.Set("crf", settings.crf);
    if (std::strcmp(settings.format->encoder, "libvpx-vp9") == 0) {
        // Constant quality with no bit rate to keep to; rows in parallel,
        // and a speed that does not take minutes for seconds of video.
        e.bit_rate = 0;
        options.Set("row-mt", 1);
        options.Set("deadline", "good");
        options.Set("cpu-used", 4);
    }
    if (const int status = avcodec_open2(&e, codec, options.Get()); status < 0) {
        error = Why(status);
        return false;
    }
    return true;
}

bool VideoFile::Parts::OpenMuxer(const Settings& settings, const std::string& url, std::string& error)
{
    // The stream's parameters are copied from the opened encoder, so this must follow OpenEncoder.
    stream = avformat_new_stream(muxer.get(), nullptr);
    if (stream == nullptr) {
        error = Why(AVERROR(ENOMEM));
        return false;
    }
    int status = avcodec_parameters_from_context(stream->codecpar, encoder.get());
    // avformat_write_header may change the stream's time base, which is why Drain rescales each
    // packet from the encoder's base to the stream's.
    stream->time_base = encoder->time_base;
    stream->avg_frame_rate = encoder->framerate;
    if (status >= 0) {
        // Opened with the muxer's interrupt callback, so a pending signal ends a blocked open or
        // write.
        status = avio_open2(&muxer->pb, url.c_str(), AVIO_FLAG_WRITE, &muxer->interrupt_callback, nullptr);
    }
    if (status >= 0) {
        Options options;
        if (settings.format->indexFirst) {
            // The muxer reads the file back after the last frame to move its index to the front,
            // which is why the destination must be seekable.
            options.Set("movflags", "+faststart");
        }
        status = avformat_write_header(muxer.get(), options.Get());
    }
    if (status < 0) {
        error = Why(status);
        return false;
    }
    return true;
}

std::unique_ptr<VideoFile> VideoFile::Open(const Destination& destination, const Settings& settings, std::string& error)
{
    // The run reports every failure itself, in one line.
    av_log_set_level(AV_LOG_QUIET);
    auto parts = std::make_unique<Parts>();
    parts->file = OutputFile::Open(destination, error);
    if (!parts->file) {
        return nullptr;
    }
    // The file protocol by name, so that no part of a file name is taken
    // for another protocol; the MP4 muxer reopens it to move its index.
    const std::string url = "file:" + parts->file->NewFile();
    AVFormatContext* muxer = nullptr;
    if (const int status = avformat_alloc_output_context2(&muxer, nullptr, settings.format->muxer, url.c_str());
        status < 0) {
        error = Why(status);
        return nullptr;
    }
    parts->muxer.reset(muxer);
    // Set before any I/O, so that avio_open2 in OpenMuxer and every later write can be
    // interrupted.
    muxer->interrupt_callback = AVIOInterruptCB{&Interrupted, nullptr};
    // On failure `parts` goes out of scope here and frees everything it already holds.
    if (!parts->OpenEncoder(settings, error) || !parts->OpenMuxer(settings, url, error)) {
        return nullptr;
    }
    return std::unique_ptr<VideoFile>(new VideoFile(std::move(parts)));
}

VideoFile::VideoFile(std::unique_ptr<Parts> parts) : m_parts(std::move(parts)) {}

VideoFile::~VideoFile() = default;

bool VideoFile::Parts::Drain(const std::function<void(long long)>& progress, std::string& error)
{
    while (true) {
        int status = avcodec_receive_packet(encoder.get(), packet.get());
        // EAGAIN means the encoder wants more frames; EOF means a flush is complete. Either way
        // nothing more is ready, which is not a failure.
        if (status == AVERROR(EAGAIN) || status == AVERROR_EOF) {
            return true;
        }
        if (status >= 0) {
            av_packet_rescale_ts(packet.get(), encoder->time_base, stream->time_base);
            packet->stream_index = stream->index;
            status = av_interleaved_write_frame(muxer.get(), packet.get());
        }
        // A signal ends the loop between packets even while every write succeeds, and is reported
        // as interrupted.
        if (status < 0 || Interruption::Pending() != 0) {
            error = Why(status < 0 ? status : AVERROR_EXIT);
            return false;
        }
        ++written;
        if (progress) {
            progress(written);
        }
    }
}

bool VideoFile::Write(const YuvPicture& picture, std::string& error)
{
    AVFrame& frame = *m_parts->frame;
    frame.format = AV_PIX_FMT_YUV420P;
    frame.width = picture.Width();
    frame.height = picture.Height();
    // The encoder copies a frame that owns no buffer: the planes may change
    // as soon as this returns.
    for (int plane = 0; plane < 3; ++plane) {
        frame.data[plane] = const_cast<std::uint8_t*>(picture.Plane(plane).data());
        // Luma rows are taken to be Width bytes apart and chroma rows ChromaWidth bytes apart: the
        // planes must be packed with no row padding.
        frame.linesize[plane] = plane == 0 ? picture.Width() : picture.ChromaWidth();
    }
    // Frames are numbered 0, 1, 2, … in the order they are written, one tick each.
    frame.pts = m_parts->sent;
    if (const int status = avcodec_send_frame(m_parts->encoder.get(), &frame); status < 0) {
        error = Why(status);
        return false;
    }
    ++m_parts->sent;
    // No progress callback here; frames are counted aloud only while Finish drains.
    return m_parts->Drain({}, error);
}

bool VideoFile::Finish(const std::function<void(long long)>& progress, std::string& error)
{
    Parts& p = *m_parts;
    // A null frame starts the encoder's flush, so Drain then runs until AVERROR_EOF.
    int status = avcodec_send_frame(p.encoder.get(), nullptr);
    if (status >= 0 && !p.Drain(progress, error)) {
        return false;
    }
    if (status >= 0) {
        status = av_write_trailer(p.muxer.get());
    }
    // Closing writes what is left in the buffer, and says if that failed.
    if (const int closed = avio_closep(&p.muxer->pb); status >= 0) {
        status = closed;
    }
    if (status < 0) {
        error = Why(status);
        return false;
    }
    // Reached only once the container is complete and closed.
    return p.file->Finish(true, error);
}

bool VideoFile::Commit(std::string& error)
{
    return m_parts->file->Commit(error);
}

long long VideoFile::FramesWritten() const
{
    return m_parts->written;
}
