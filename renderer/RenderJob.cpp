/*
 * Carries out the job's steps as member functions that share state through the job. Plan fills
 * m_outputs and the sequence, and Open gives each output its file and makes the picture, planes
 * and video it needs. Render streams every frame to them and keeps the last frame's rules, and the
 * later steps write, finish and commit what was opened. Every step returns an Outcome, and Failed
 * prints each error line. Progress shows on m_errors through m_progress, which is reset before any
 * error line is printed.
 */
#include "renderer/RenderJob.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <initializer_list>
#include <span>
#include <string_view>
#include <utility>

#include "core/morph/PlantMotion.h"
#include "core/render/BackBuffer.h"
#include "core/render/DrawFrame.h"
#include "options/FadeSlider.h"
#include "options/HelpText.h"
#include "output/files/Interruption.h"
#include "output/formats/DumpWriter.h"
#include "output/formats/SvgWriter.h"
#include "output/formats/VideoFormat.h"
#include "output/formats/Y4mWriter.h"
#include "output/qt/DeviceSink.h"
#include "output/qt/PngWriter.h"
#include "renderer/ProgressBar.h"

RenderJob::RenderJob(RenderOptions options, std::ostream& errors) : m_options(std::move(options)), m_errors(errors) {}

RenderJob::Outcome RenderJob::Run()
{
    // The steps run in this fixed order because each uses what the one before made; an
    // interruption is checked before every step, and the first outcome other than Success ends the
    // run.
    for (const auto step : {&RenderJob::Plan, &RenderJob::Open, &RenderJob::Render, &RenderJob::WritePictures,
                            &RenderJob::Finish, &RenderJob::Commit}) {
        if (Interruption::Pending() != 0) {
            return Outcome::Interrupted;
        }
        if (const Outcome outcome = (this->*step)(); outcome != Outcome::Success) {
            return outcome;
        }
    }
    return Outcome::Success;
}

RenderJob::Outcome RenderJob::Failed(Option option, const std::string& message)
{
    // With an interruption pending nothing is printed and the outcome is Interrupted, whatever
    // failed.
    if (Interruption::Pending() != 0) {
        return Outcome::Interrupted;
    }
    m_progress.reset(); // the line is the error's
    m_errors << ProgramName(Program::Render) << ": " << Spelled(option) << ": " << message << std::endl;
    return Outcome::Failure;
}

RenderJob::Outcome RenderJob::FailedWriting(const Output& output, const std::string& reason)
{
    return Failed(output.option, "cannot write '" + output.path + "': " + reason);
}

RenderJob::Outcome RenderJob::Plan()
{
    const RenderOptions& o = m_options;
    // The seed is fixed once here, from the clock when none was given, so every output and every
    // description written shares it.
    m_seed = o.seed.value_or(PlantMotion::ClockSeed());
    if (const Outcome outcome = PlanDestinations(); outcome != Outcome::Success) {
        return outcome;
    }
    if (!o.pngSequence.empty()) {
        std::string error;
        // The sequence is checked after the destinations so that each of them can be compared with
        // where it writes, below.
        m_sequence.emplace(o.pngSequence, o.frames, o.overwrite);
        if (!m_sequence->Check(error)) {
            if (m_sequence->KeepsOldFrames()) {
                error += "; give " + Spelled(Option::Overwrite) + " to replace them";
            }
            // Failed's own result is set aside: a refused plan always returns BadInput, which main
            // turns into status 2.
            Failed(Option::PngSequence, error);
            return Outcome::BadInput;
        }
        for (const Output& output : m_outputs) {
            // A file output that lies where the sequence writes is refused here, before anything
            // is opened.
            if (m_sequence->Covers(output.destination)) {
                Failed(output.option, "'" + output.path + "' lies where " + Spelled(Option::PngSequence) + " writes");
                return Outcome::BadInput;
            }
        }
    }
    return Outcome::Success;
}

RenderJob::Outcome RenderJob::PlanDestinations()
{
    const RenderOptions& o = m_options;
    struct Named {
        Option option;
        const std::string* path;
        bool dashIsStandardOutput;
    };
    m_outputs.reserve(5);
    // The rows go in the options' order, so m_outputs keeps it; only the dump and the stream take
    // '-' as standard output.
    for (const auto& [option, path, dash] :
         {Named{Option::Png, &o.png, false}, Named{Option::Svg, &o.svg, false}, Named{Option::Dump, &o.dump, true},
          Named{Option::Y4m, &o.y4m, true}, Named{Option::Video, &o.video, false}}) {
        if (path->empty()) {
            continue;
        }
        std::string error;
        auto destination = Destination::Resolve(*path, dash, error);
        if (!destination) {
            Failed(option, error);
            return Outcome::BadInput;
        }
        // The video alone must be a plain file; any other kind of destination is refused for it.
        if (path == &o.video && destination->kind != Destination::Kind::File) {
            Failed(option, "'" + *path + "' is not a file; a video needs one it can seek in (" + Spelled(Option::Y4m) +
                               " writes to pipes)");
            return Outcome::BadInput;
        }
        // Pictures as bytes on a terminal would only garble it.
        if (path == &o.y4m && destination->kind == Destination::Kind::Descriptor &&
            isatty(destination->descriptor) == 1) {
            Failed(option, "'" + *path + "' is a terminal; give a file, or pipe it to a program");
            return Outcome::BadInput;
        }
        // Each destination is compared with the earlier ones only, so a clash is reported on the
        // later option; two outputs on one destination would write over each other.
        for (const Output& earlier : m_outputs) {
            if (earlier.destination.SameAs(*destination)) {
                Failed(option, "'" + *path + "' is also the destination of " + Spelled(earlier.option));
                return Outcome::BadInput;
            }
        }
        // The file stays null until Open; for the video it stays null for good.
        m_outputs.push_back({option, *path, *destination, nullptr});
    }
    return Outcome::Success;
}

// A linear scan over at most five outputs; null when the option was not given.
RenderJob::Output* RenderJob::Find(Option option)
{
    for (Output& output : m_outputs) {
        if (output.option == option) {
            return &output;
        }
    }
    return nullptr;
}

RenderJob::Outcome RenderJob::Open()
{
    const RenderOptions& o = m_options;
    for (Output& output : m_outputs) {
        // The video is skipped because VideoFile::Open takes the destination itself, further down.
        if (&output == Find(Option::Video)) {
            continue;
        }
        std::string reason;
        output.file = OutputFile::Open(output.destination, reason);
        if (!output.file) {
            return FailedWriting(output, reason);
        }
    }
    if (std::string error; m_sequence && !m_sequence->Open(error)) {
        return Failed(Option::PngSequence, error);
    }
    // Pixels only for the pictures: the dump and the SVG need none.
    if (Find(Option::Png) != nullptr || m_sequence || Find(Option::Y4m) != nullptr || Find(Option::Video) != nullptr) {
        // HasPixels is false when the picture could not be allocated, which is reported against
        // the size option.
        m_picture = std::make_unique<BackBuffer>(o.width, o.height);
        if (!m_picture->HasPixels()) {
            return Failed(Option::Size, "not enough memory for a " + std::to_string(o.width) + "x" +
                                            std::to_string(o.height) + " picture");
        }
        // A new picture starts as the background, as every window's does.
        m_picture->FillRect(PlantStyle{}.backColor, 0, 0, o.width, o.height);
    }
    // The planes are made before the video because the video's settings take the 4:2:0 planes'
    // width and height, which may be padded larger than the picture.
    if (const Outcome outcome = OpenPlanes(); outcome != Outcome::Success) {
        return outcome;
    }
    if (Output* video = Find(Option::Video)) {
        // Without a crf option the format's own default quality is used.
        const VideoFormat* format = VideoFormat::ForPath(o.video);
        const VideoFile::Settings settings{format, m_halfPlanes->Width(), m_halfPlanes->Height(),
                                           o.crf.value_or(format->crfDefault), RenderOptions::kFramesPerSecond};
        std::string reason;
        m_video = VideoFile::Open(video->destination, settings, reason);
        if (!m_video) {
            return FailedWriting(*video, reason);
        }
    }
    return Outcome::Success;
}

RenderJob::Outcome RenderJob::OpenPlanes()
{
    const RenderOptions& o = m_options;
    const bool y4m = Find(Option::Y4m) != nullptr;
    const bool video = Find(Option::Video) != nullptr;
    // Each row makes one set of planes only when some output needs it: 4:4:4 for a stream without
    // the 4:2:0 option, 4:2:0 for a 4:2:0 stream or a video. A 4:2:0 stream and a video share the
    // one half set, converted once a frame.
    for (const auto& [wanted, planes, chroma] :
         {std::tuple{y4m && !o.y4m420, &m_fullPlanes, YuvPicture::Chroma::Full},
          std::tuple{(y4m && o.y4m420) || video, &m_halfPlanes, YuvPicture::Chroma::Half}}) {
        if (!wanted) {
            continue;
        }
        *planes = std::make_unique<YuvPicture>(o.width, o.height, chroma);
        if (!(*planes)->HasPlanes()) {
            return Failed(Option::Size, "not enough memory for a " + std::to_string(o.width) + "x" +
                                            std::to_string(o.height) + " picture in Y'CbCr");
        }
    }
    return Outcome::Success;
}

YuvPicture* RenderJob::Planes(YuvPicture::Chroma chroma) const
{
    return chroma == YuvPicture::Chroma::Full ? m_fullPlanes.get() : m_halfPlanes.get();
}

void RenderJob::ReportPadding()
{
    const RenderOptions& o = m_options;
    // Only the 4:2:0 planes pad, and only when a side is odd.
    if (!m_halfPlanes || !m_halfPlanes->Padded()) {
        return;
    }
    std::string options = o.y4m420 ? Spelled(Option::Y4m420) : "";
    if (m_video) {
        options += (options.empty() ? "" : " and ") + Spelled(Option::Video);
    }
    // An even width means the height was odd, so a row is repeated; the default 469x340 has an odd
    // width and an even height, so its last column is.
    const char* repeated = o.width % 2 == 0 ? "row" : (o.height % 2 == 0 ? "column" : "column and row");
    m_errors << ProgramName(Program::Render) << ": " << options << ": 4:2:0 needs even sides, so the " << o.width << "x"
             << o.height << " picture becomes " << m_halfPlanes->Width() << "x" << m_halfPlanes->Height()
             << ", its last " << repeated << " repeated" << std::endl;
}

void RenderJob::ShowProgress(long long done)
{
    // Without a bar, as when SetProgressShown was never given true, progress is dropped.
    if (m_progress) {
        m_progress->Update(done, ProgressBar::Clock::now());
    }
}

RenderJob::Outcome RenderJob::Render()
{
    const RenderOptions& o = m_options;
    Output* dump = Find(Option::Dump);
    // The dump and stream writers live only for the frames and write through the files Open made.
    std::optional<DumpWriter> dumpWriter;
    if (dump != nullptr) {
        dumpWriter.emplace(DeviceSink(*dump->file));
    }
    Output* y4m = Find(Option::Y4m);
    std::optional<Y4mWriter> y4mWriter;
    if (y4m != nullptr) {
        y4mWriter.emplace(DeviceSink(*y4m->file), RenderOptions::kFramesPerSecond);
    }
    // Null when there is no stream; it is only read when the stream writer exists.
    const YuvPicture* y4mPlanes = Planes(o.y4m420 ? YuvPicture::Chroma::Half : YuvPicture::Chroma::Full);
    ReportPadding();
    // The bar is made here, not in Open, so its silent first second counts from the first frame.
    if (m_progressShown) {
        m_progress.emplace(m_errors, o.frames, ProgressBar::Clock::now());
    }
    PlantMotion motion(m_seed);
    const std::uint8_t fade = FadeSlider::FadeFor(o.slider);
    const PlantStyle style;
    SegmentList segments;
    for (long long frame = 0; frame < o.frames; ++frame) {
        if (Interruption::Pending() != 0) {
            return Outcome::Interrupted;
        }
        // Every frame's rules come from the one motion, so the seed alone fixes the whole run.
        const std::span<const BranchRule> rules = motion.NextFrame();
        if (m_picture) {
            DrawFrame(*m_picture, rules, style, fade, segments);
        }
        // Conversion reads the picture just drawn; m_picture exists whenever planes do, because
        // Open makes it for the stream and the video too.
        for (const auto& planes : {&m_fullPlanes, &m_halfPlanes}) {
            if (*planes) {
                (*planes)->Convert(*m_picture);
            }
        }
        if (dumpWriter && !dumpWriter->Write(frame, rules)) {
            return FailedWriting(*dump, dump->file->Failure());
        }
        // The frame is passed counted from one, so the last carries o.frames, the same value
        // WritePictures gives the single PNG.
        const auto png = [&](OutputFile& file) {
            return PngWriter::Write(file, *m_picture, {m_seed, frame + 1, o.slider, ProgramName(Program::Render)});
        };
        if (std::string error; m_sequence && !m_sequence->Write(frame, png, error)) {
            return Failed(Option::PngSequence, error);
        }
        if (y4mWriter && !y4mWriter->Write(*y4mPlanes)) {
            return FailedWriting(*y4m, y4m->file->Failure());
        }
        if (std::string reason; m_video && !m_video->Write(*m_halfPlanes, reason)) {
            return FailedWriting(*Find(Option::Video), reason);
        }
        // Only the last frame's rules are copied, for the SVG; with zero frames they stay empty.
        if (frame + 1 == o.frames) {
            m_lastRules.assign(rules.begin(), rules.end());
        }
        // A video's frames are done once the encoder has given them up.
        ShowProgress(m_video ? m_video->FramesWritten() : frame + 1);
    }
    // The dump is flushed only after the loop, so a failure surfacing there is still reported
    // against it.
    if (dumpWriter && !dumpWriter->Flush()) {
        return FailedWriting(*dump, dump->file->Failure());
    }
    return Outcome::Success;
}

RenderJob::Outcome RenderJob::WritePictures()
{
    const RenderOptions& o = m_options;
    // The single PNG is the last frame, since m_picture still holds it after the loop; it is
    // written only after every frame has streamed.
    if (Output* png = Find(Option::Png);
        png != nullptr &&
        !PngWriter::Write(*png->file, *m_picture, {m_seed, o.frames, o.slider, ProgramName(Program::Render)})) {
        // Where the file did not fail, the encoder ran out of memory.
        return FailedWriting(*png, png->file->Failure().empty() ? Reason(ENOMEM) : png->file->Failure());
    }
    if (Output* svg = Find(Option::Svg)) {
        // The SVG carries RenderCommand's text for this run's seed, frame count, size and slider
        // as its description.
        const std::string description =
            RenderCommand({m_seed, static_cast<std::uint64_t>(o.frames), o.width, o.height, o.slider});
        const std::string text = SvgWriter::Picture(m_lastRules, o.width, o.height, PlantStyle{}, description);
        // A short write counts as a failure, with the file's own reason.
        if (svg->file->write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size())) {
            return FailedWriting(*svg, svg->file->Failure());
        }
    }
    return Outcome::Success;
}

RenderJob::Outcome RenderJob::Finish()
{
    // The encoder is emptied first and keeps the bar moving as it gives up frames, so the bar can
    // be wiped only after it.
    if (std::string reason; m_video && !m_video->Finish([this](long long done) { ShowProgress(done); }, reason)) {
        return FailedWriting(*Find(Option::Video), reason);
    }
    m_progress.reset();
    for (Output& output : m_outputs) {
        // Every file is finished before any is committed, so a file that fails to finish leaves
        // nothing put in place.
        if (std::string reason; output.file && !output.file->Finish(true, reason)) {
            return FailedWriting(output, reason);
        }
    }
    if (std::string error; m_sequence && !m_sequence->Finish(error)) {
        return Failed(Option::PngSequence, error);
    }
    return Outcome::Success;
}

RenderJob::Outcome RenderJob::Commit()
{
    // Commit runs only once every output has finished; a failure here stops before the remaining
    // commits, and those already made stay.
    for (Output& output : m_outputs) {
        if (std::string reason; output.file && !output.file->Commit(reason)) {
            return FailedWriting(output, reason);
        }
    }
    if (std::string reason; m_video && !m_video->Commit(reason)) {
        return FailedWriting(*Find(Option::Video), reason);
    }
    if (std::string error; m_sequence && !m_sequence->Commit(error)) {
        return Failed(Option::PngSequence, error);
    }
    return Outcome::Success;
}
