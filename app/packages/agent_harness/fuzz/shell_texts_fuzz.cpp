// The shell layer's readers of outside text from arbitrary bytes: process tables and /proc
// stat lines, command lines as the model writes them (redaction, the bare-sleep check, the
// job label), job ids, the tail cut of command output, the capture of output bytes and the
// job log ceiling. Nothing may crash; the rewrite must keep everything outside its markers.

#include "app/packages/agent_harness/shell/bash_texts.h"
#include "app/packages/agent_harness/shell/job_ids.h"
#include "app/packages/agent_harness/shell/job_log_ceiling.h"
#include "app/packages/agent_harness/shell/output_capture.h"
#include "app/packages/agent_harness/shell/process_tree.h"
#include "app/packages/agent_harness/shell/redaction.h"

#include <cstdio>
#include <cstdlib>

using namespace tessarin::agent_harness;

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    QByteArrayView const bytes(reinterpret_cast<char const*>(data), static_cast<qsizetype>(size));
    QString const text = QString::fromUtf8(bytes);

    descendantsOf(1, parseProcessTable(text));
    parseStatLine(bytes);

    if (auto rewrite = redactBashCommandSecretShapes(text)) {
        if (rewrite->changes.empty() || !rewrite->command.contains(QStringLiteral("[REDACTED:"))) {
            std::fprintf(stderr, "shell texts fuzz: a rewrite without markers\n");
            std::abort();
        }
    }
    foregroundSleepDenial(text, true);
    shellJobCommandLabel(text);
    parseShellJobIdParts(text);
    closestShellJobIds(text.left(200), { QStringLiteral("sh-1-abc"), QStringLiteral("sh-2-def") });
    timeoutSecondsFromMessage(text);
    tailWithNote(text, qint64(size % 3));
    tailOfContent(text, qint64(size % 7));

    OutputCapture capture(64);
    capture.append(bytes);
    CapturedOutput out;
    capture.finish(out);

    JobLogCeiling ceiling(nullptr);
    ceiling.ingest(bytes);
    ceiling.settleFlush();
    return 0;
}
