#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QtGlobal>

#include "output/files/Destination.h"
#include "output/files/Interruption.h"
#include "renderer/OptionParser.h"
#include "renderer/RenderJob.h"

namespace {

// The tool says what went wrong itself, in one line with the system's
// reason; the image writer's own warnings would only repeat it less clearly.
void QuietQtMessages(QtMsgType type, const QMessageLogContext& /*context*/, const QString& message)
{
    if (type == QtFatalMsg) {
        std::cerr << ProgramName(Program::Render) << ": " << message.toLocal8Bit().constData() << '\n';
        std::abort();
    }
}

// Runs the job; every file it has not put in place is gone when this returns.
RenderJob::Outcome Render(const RenderOptions& options)
{
    RenderJob job(options, std::cerr);
    // A bar between dump lines on the same terminal would garble both.
    const bool dumpOnTerminal = options.dump == "-" && isatty(STDOUT_FILENO) == 1;
    job.SetProgressShown(isatty(STDERR_FILENO) == 1 && !dumpOnTerminal);
    return job.Run();
}

} // namespace

int main(int argc, char* argv[])
{
    StandardDescriptors::Secure();
    qInstallMessageHandler(QuietQtMessages);
    const std::vector<std::string> args(argv + 1, argv + argc);
    const OptionParser::Result parsed = OptionParser::Parse(args);
    if (const auto answer = AnswerInsteadOfRunning(Program::Render, parsed.action, parsed.message)) {
        (answer->onStandardError ? std::cerr : std::cout) << answer->text << '\n';
        return answer->status;
    }

    Interruption::Catch();
    switch (Render(parsed.options)) {
    case RenderJob::Outcome::Success:
        return EXIT_SUCCESS;
    case RenderJob::Outcome::BadInput:
        return 2;
    case RenderJob::Outcome::Interrupted:
        Interruption::DieOfPending();
    case RenderJob::Outcome::Failure:
        break;
    }
    return EXIT_FAILURE;
}
