#include "family.h"

namespace tessarin::probe {

int runModel(QStringList const& args);
int runDateTime(QStringList const& args);
int runDelta(QStringList const& args);
int runHarness(QStringList const& args);
int runAgent(QStringList const& args);
int runMarkdown(QStringList const& args);
int runPrefs(QStringList const& args);
int runSecrets(QStringList const& args);
int runSession(QStringList const& args);
int runRecords(QStringList const& args);
int runRest(QStringList const& args);

std::vector<Family> const& families()
{
    static std::vector<Family> const list {
        { "model", "read TYPE [--record] [FILE|-]\nequal TYPE FILE1 FILE2\ntypes", &runModel },
        { "datetime", "[--lenient] TEXT...", &runDateTime },
        { "delta", "from-plain|from-markdown|to-plain|valid|looks-like-markdown|initial [FILE|-]", &runDelta },
        { "harness",
            "[--cwd DIR] TOOL 'JSON'\n--session [--cwd DIR]\nvalidate --name NAME SCHEMA_FILE 'ARGS'\npairing "
            "[FILE|-]\nhashline view FILE [--path P] [--sel SEL]\nhashline tag FILE\nhashline parse "
            "PATCH_FILE\nhashline apply FILE PATCH_FILE\nenv [--cwd DIR] "
            "read-text|read-bytes|write|list|info|exists|abs PATH "
            "[TEXT|-]\nenv protected\nselector 'PATH:SEL'\nwindow --lines N [--offset O] [--limit L] [--sel SEL] "
            "[--numbered] FILE\nskill NAME|ADDRESS\nsqlite-selector 'PATH:SEL?QUERY'",
            &runHarness },
        { "agent",
            "--data-dir DIR skills [list]\n--data-dir DIR skills find ID\n--data-dir DIR skills render ID "
            "[ARGS...]\n--data-dir DIR skills overlays [TOOL...]\n--data-dir DIR skills allowed-tools\n--data-dir DIR "
            "skills enable|disable ID\n--data-dir DIR skills override ID [--title T] [--description D] [--body-file "
            "F]\n--data-dir DIR skills custom add FILE|-\n--data-dir DIR skills custom remove ID",
            &runAgent },
        { "md",
            "PASS [--streaming] [FILE|-]\nchain chat|document|plain [--streaming] "
            "[FILE|-]\nnodes|links|group-citations [FILE|-]\nlink-url|cite-label|shorten TEXT",
            &runMarkdown },
        // The App-area families below take [--data-dir DIR] [--url records|api=URL]... first.
        { "prefs", "get KEY\nset KEY TEXT\nset-json KEY JSON\npath", &runPrefs },
        { "secrets", "get NAME\nset NAME VALUE\ndelete NAME", &runSecrets },
        { "session", "start\nwatch SECONDS\njwt TOKEN", &runSession },
        { "records", "list COLLECTION [--filter F] [--param K=V]... [--sort S] [--page N] [--per-page N]",
            &runRecords },
        { "rest", "get [--parallel] PATH|URL|+SECONDS...\npost PATH JSON", &runRest },
    };
    return list;
}

} // namespace tessarin::probe
