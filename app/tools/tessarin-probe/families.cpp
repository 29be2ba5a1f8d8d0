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
int runKeys(QStringList const& args);
int runRecent(QStringList const& args);
int runHistory(QStringList const& args);
int runOpen(QStringList const& args);
int runTheme(QStringList const& args);
int runUi(QStringList const& args);
int runDetailTabs(QStringList const& args);
int runPage(QStringList const& args);
int runAuth(QStringList const& args);
int runNotifications(QStringList const& args);
int runSearch(QStringList const& args);
int runHits(QStringList const& args);
int runFilter(QStringList const& args);
int runHighlight(QStringList const& args);
int runShortTitle(QStringList const& args);
int runResearch(QStringList const& args);

std::vector<Family> const& families()
{
    static std::vector<Family> const list {
        { "model", "read TYPE [--record] [FILE|-]\nequal TYPE FILE1 FILE2\ntypes", &runModel },
        { "datetime", "[--lenient] TEXT...", &runDateTime },
        { "delta", "from-plain|from-markdown|to-plain|valid|looks-like-markdown|initial [FILE|-]", &runDelta },
        { "harness",
            "[--registry-base URL] [--search-base URL] [--allow-loopback] [--fetch-timeout-ms N] [--cwd DIR] [--url "
            "api=URL] TOOL "
            "'JSON'\n--session [--cwd DIR] [--registry-base URL] [--allow-loopback] [--fetch-timeout-ms N]\n[--cwd "
            "DIR] "
            "lock-demo PATH...\nhtml2md FILE [--base URL]\n[--search-base URL] [--fetch-timeout-ms N] search QUERY "
            "[--count N]\n--mcp URL [--name SERVER] [--sse] [--header 'K: V'] list|call NAME 'JSON'|watch [--for "
            "SECONDS]\nschema TOOL\nvalidate --name NAME "
            "SCHEMA_FILE 'ARGS'\npairing "
            "[FILE|-]\nhashline view FILE [--path P] [--sel SEL]\nhashline tag FILE\nhashline parse "
            "PATCH_FILE\nhashline apply FILE PATCH_FILE\nenv [--cwd DIR] "
            "read-text|read-bytes|write|list|info|exists|abs PATH "
            "[TEXT|-]\nenv protected\nselector 'PATH:SEL'\nwindow --lines N [--offset O] [--limit L] [--sel SEL] "
            "[--numbered] FILE\nskill NAME|ADDRESS\nsqlite-selector 'PATH:SEL?QUERY'\n[--jobs] [--free-bytes N] "
            "[--session] ... (bash, and bash_job with --jobs; \"jobs\" in a session lists them)\nexec [--cwd DIR] "
            "[--timeout-ms N] [--cancel-after-ms N] [--stdin TEXT] COMMAND\nguard\nceiling --pieces FILE "
            "[--free-bytes N]\nredact 'COMMAND'",
            &runHarness },
        { "agent",
            "--data-dir DIR skills [list]\n--data-dir DIR skills find ID\n--data-dir DIR skills render ID "
            "[ARGS...]\n--data-dir DIR skills overlays [TOOL...]\n--data-dir DIR skills allowed-tools\n--data-dir DIR "
            "skills enable|disable ID\n--data-dir DIR skills override ID [--title T] [--description D] [--body-file "
            "F]\n--data-dir DIR skills custom add FILE|-\n--data-dir DIR skills custom remove ID\nclassify TEXT "
            "[--attempt N] [--seed S]\nretry-after "
            "TEXT\noutput-limit WINDOW PROMPT_TOKENS [MAX]\ndirect-model --max N [--window W] [--anthropic] "
            "[--base-url U] "
            "[--model M]\nusage-parse JSON\nusage-format JSON\nconfig --data-dir DIR [--model M]\nchat --db FILE "
            "[--user U] create SCOPE|list SCOPE|turns "
            "SESSION|torn\nchat --db FILE [--user U] append SESSION user|assistant TEXT [--status S] [--tool-json "
            "FILE]\nchat --db FILE [--user U] rename SESSION TITLE|claim SESSION|release SESSION OUTCOME\nchat --db "
            "FILE "
            "[--user U] stage-rewind SESSION MESSAGE|commit-rewind SESSION|branch SESSION MESSAGE\nchat --db FILE "
            "[--user "
            "U] delete SESSION...|prune SCOPE\nchat --db FILE [--user U] compaction SESSION show|clear|save BOUNDARY "
            "SUMMARY [--reason R] [--cost C]\nchat --db FILE [--user U] active SCOPE [set ID|new "
            "[PLAYBOOK]|prune]\nsystem-prompt --mode plan|write|yolo [--workspace DIR] "
            "[--overlay FILE]... [--excerpt FILE] [--pdf FILE]\nuser-message --text T [--attach FILE]...\ndrop "
            "[--store DIR] [--existing PATH]... ITEM|bytes:FILE...",
            &runAgent },
        { "research",
            "validate-plan FILE [--compile] [--max-sections N]\napply-patch ARTIFACT_FILE ANSWER_FILE\ntitle TEXT\n"
            "similarity FILE_A FILE_B\nparse-section OUTPUT_FILE --id ID --title T [--allow-unwrapped]\noptions "
            "--profile quick|standard|thorough [--planning-writers N] [--judge on|off] [--concurrency N] ...\nagent "
            "--script RULES.jsonl --profile P --prompt TEXT [--rounds N]",
            &runResearch },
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
        { "auth",
            "signup EMAIL PASSWORD [--name N]\nsignin EMAIL PASSWORD\noauth [--launcher CMD]\nverify "
            "TOKEN\nrequest-verification EMAIL\nreset EMAIL\nrename NAME\ndelete\nsignout\nwhoami\nfriendly-error "
            "(--status N --message M | --text T)",
            &runAuth },
        { "notifications", "run [SCRIPT|-]", &runNotifications },
        { "keys",
            "[--data-dir DIR] keys list\n--data-dir DIR keys add --base-url U [--label L] [--provider P] [--auth "
            "apiKey|subscriptionKey|oauthToken] [--capabilities chat,image] [--key-stdin]\n--data-dir DIR keys update "
            "ID "
            "[--base-url U] [--label L] [--provider P] [--auth KIND] [--capabilities LIST] [--key-stdin|--clear-key]\n"
            "--data-dir DIR keys remove|activate ID\n--data-dir DIR keys enable on|off\nprovider-key URL\nvalidate-url "
            "URL\nvalidate-key PROVIDER KIND (value on standard input)\ncatalog fetch|probe --base-url U [--provider "
            "P] "
            "[--key-stdin]\n--data-dir DIR catalog refresh [--force] [--repeat N]\nvariants|title-variant --base-url U "
            "--provider P --model M [--support JSON] [--current ID]\nwire --provider P --base-url U\n--data-dir DIR "
            "resolve-model --entry ID [--stored MODEL]\n--data-dir DIR model-input --entry ID --model M\n--data-dir "
            "DIR "
            "set-model --entry ID --model M\n--data-dir DIR set-variant --entry ID --model M [--variant V]\ndialog "
            "--fixture "
            "FILE [--keys STEPS] [--fail-select MESSAGE] [--slow-select MS] [--png FILE [--width W] [--dark]]",
            &runKeys },
        { "recent", "rename FROM TO [FILE|-]\nforget PATH [FILE|-]", &runRecent },
        { "history", "[--data-dir DIR] show\n[--data-dir DIR] click ID TITLE URI", &runHistory },
        { "open", "plan REGULATION.json [--page N]", &runOpen },
        { "theme", "[--data-dir DIR] show|toggle", &runTheme },
        { "ui",
            "grab CONTROL|gallery [--theme light|dark] [--state "
            "idle|hover|pressed|focus-key|focus-pointer|disabled|loading] [--width W] [--window-width W] --out "
            "FILE.png\npixel FILE X Y\nfont STYLE\nmenu ENTRIES.json [--native] [--choose N]\nsnack "
            "info|success|error [--action] --window-width W",
            &runUi },
        { "page",
            "[--data-dir DIR] [--url records|api=URL]... LOCATION [--window WxH] [--shot FILE.png] [--do "
            "click:TEXT|type:LABEL=TEXT|key:SEQUENCE|wait:MS|resize:WxH|go:LOCATION]...",
            &runPage },
        { "detail-tabs", "run [--window-width W] [--theme light|dark] [--shot FILE.png] [SCRIPT|-]", &runDetailTabs },
        { "search",
            "[--query Q] [--mode fullText|hybrid|semantic] [--sort relevance|newest|oldest|mostViewed] [--offset N] "
            "[--filters FILE.json]\n--script FILE",
            &runSearch },
        { "hits", "FILE", &runHits },
        { "filter",
            "[--valid yes|no] [--changed yes|no] [--national yes|no] [--featured yes|no] [--reg-type V]... [--entity "
            "V]... [--theme V]... [--year-from Y] [--year-to Y]",
            &runFilter },
        { "highlight", "TEXT QUERY", &runHighlight },
        { "short-title", "HIT.json", &runShortTitle },
    };
    return list;
}

} // namespace tessarin::probe
