/*
 * Frames become JSON lines in a pending buffer that goes to the sink in one piece each time it
 * reaches 64 KiB; the caller must call Flush after the last frame, or the remainder never reaches
 * the sink.
 */
#include "output/formats/DumpWriter.h"

#include <functional>

#include "output/formats/NumberText.h"

void DumpWriter::AppendLine(std::string& out, long long frame, std::span<const BranchRule> rules)
{
    out += "{\"frame\": ";
    out += std::to_string(frame);
    out += ", \"rules\": [";
    const char* separator = "";
    for (const BranchRule& rule : rules) {
        out += separator;
        out += '[';
        AppendShortest(out, rule.re);
        out += ", ";
        AppendShortest(out, rule.im);
        out += ']';
        separator = ", ";
    }
    out += "]}\n";
}

bool DumpWriter::Write(long long frame, std::span<const BranchRule> rules)
{
    AppendLine(m_pending, frame, rules);
    return m_pending.size() < kBlock || Flush();
}

bool DumpWriter::Flush()
{
    const bool written = m_sink(m_pending);
    // The buffer is cleared even when the sink refused it, so a refused block is dropped, not
    // retried.
    m_pending.clear();
    return written;
}
