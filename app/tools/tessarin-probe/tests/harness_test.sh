#!/bin/sh
# Runs the harness family of tessarin-probe on a table of inputs and compares what it prints
# and its exit status. Usage: harness_test.sh PATH_TO_PROBE
. "$(dirname "$0")/../../../../tests/support/probe_expect.sh"

nl='
'

# Tool calls through the registry: unknown tools fail with the registry's text.
expect 1 'Tool nope not found in registry' '' harness nope '{}'
expect 0 "Tool nope not found in registry${nl}--- error${nl}Tool x not found in registry${nl}--- error" \
    "nope {}${nl}x {\"a\":1}${nl}" harness --session
expect 1 'invalid arguments: a JSON object is expected' '' harness nope '[1]'

# Argument validation.
printf '%s' '{"type":"object","properties":{"limit":{"type":"integer"},"mode":{"enum":["a","b"]}},"required":["path"]}' >"$work/schema.json"
expect 0 '{"limit":20,"path":"x"}' '' harness validate --name read "$work/schema.json" '{"limit":"20","path":"x"}'
expect 1 "Validation failed for tool \"read\":${nl}  - limit: expected integer, got \"20.5\"${nl}  - mode: must be one of [\"a\",\"b\"], got \"c\"${nl}  - path: missing required parameter${nl}${nl}Received arguments:${nl}{\"limit\":\"20.5\",\"mode\":\"c\"}" \
    '' harness validate --name read "$work/schema.json" '{"limit":"20.5","mode":"c"}'

# Pairing: an unanswered call and an orphaned result.
conversation='{"role":"user","content":"hi","timestamp":1}
{"role":"assistant","content":[{"type":"toolCall","id":"c1","name":"read","arguments":{}}],"timestamp":2}
{"role":"toolResult","toolCallId":"gone","toolName":"ls","content":[{"type":"text","text":"x"}],"isError":false,"timestamp":3}'
got=$(printf '%s' "$conversation" | "$probe" harness pairing - 2>/dev/null | head -4)
want="violations: 2
  ToolPairingViolationKind.orphanedResult(gone): its tool_use is not in the immediately preceding assistant message
  ToolPairingViolationKind.unansweredCall(c1): no tool_result follows this tool_use before the next message
repair: dropped=[gone] synthesized=[c1] renamed=[] noted=[gone|ls|3]"
if [ "$got" != "$want" ]; then
    echo "FAIL: pairing"; echo "  want: $want"; echo "  got:  $got"; failures=$((failures + 1))
fi
expect 1 'error: line 1: unknown role "system"' '{"role":"system"}' harness pairing -

# Hashline: the view, the tag, a parsed patch and a patch applied in memory.
printf 'def greet(name):\r\n    print(name)\r\n' >"$work/greet.py"
tag=$("$probe" harness hashline tag "$work/greet.py")
expect 0 "[greet.py#$tag]${nl}1:def greet(name):${nl}2:    print(name)${nl}3:" '' harness hashline view "$work/greet.py" --path greet.py
expect 0 "[greet.py#$tag]${nl}2:    print(name)${nl}${nl}[1 more lines in file. Use offset=3 to continue.]" '' harness hashline view "$work/greet.py" --path greet.py --sel 2-2
printf '[greet.py#%s]\nSWAP 2.=2:\n+    print("hi", name)\n' "$tag" >"$work/patch.txt"
expect 0 '[{"path":"greet.py","tag":"'"$tag"'","edits":[{"hunkLine":1,"op":"insert","cursor":"before(2)","text":"    print(\"hi\", name)","repl":true},{"hunkLine":1,"op":"delete","line":2}],"warnings":[]}]' \
    '' harness hashline parse "$work/patch.txt"
got=$("$probe" harness hashline apply "$work/greet.py" "$work/patch.txt" | od -c | head -2 | tr -s ' ')
case "$got" in *'\r \n'*) ;; *) echo "FAIL: apply keeps CRLF: $got"; failures=$((failures + 1)) ;; esac
printf 'a\nb\n' >"$work/plain.txt"
printf '[plain.txt]\nINS.TAIL:\n+c\nINS.POST 1:\nx\n' >"$work/tail.txt"
expect 0 "a${nl}x${nl}b${nl}c${nl}${nl}--- first changed line: 1${nl}--- warning: Auto-prefixed bare body row(s) with \`+\`. Body rows must be \`+TEXT\` literal lines." \
    '' harness hashline apply "$work/plain.txt" "$work/tail.txt"
printf '[a.txt]\nDEL 3:\n' >"$work/bad.txt"
expect 1 'error: HashlineFormatException: line 1: `DEL N.=M` has no colon and no body. Remove the colon and body rows.' '' harness hashline parse "$work/bad.txt"

# The file environment: values, FileError texts and the refused own data.
mkdir -p "$work/env/sub"
printf 'a\nb\nc\n' >"$work/env/f.txt"
expect 0 "file f.txt${nl}directory sub" '' harness env --cwd "$work/env" list .
expect 0 'file f.txt' '' harness env --cwd "$work/env" info f.txt
expect 1 "FileError(isDirectory, $work/env/sub): Is a directory" '' harness env --cwd "$work/env" read-text sub
expect 1 "FileError(notFound, $work/env/none): No such file or directory" '' harness env --cwd "$work/env" info none
expect 0 'ok' 'new text' harness env --cwd "$work/env" write deep/n.txt -
expect 0 'new text' '' harness env --cwd "$work/env" read-text deep/n.txt
expect 0 'false' '' harness env --cwd "$work/env" exists nothing
expect 0 "$work/env/../x" '' harness env --cwd "$work/env" abs ../x
got=$(HOME="$work/home" XDG_DATA_HOME= XDG_CONFIG_HOME= "$probe" harness env protected)
case "$got" in *"$work/home/.local/share/tessarin/preferences.json"*"$work/home/.config/tessarin/keys/") ;;
    *) echo "FAIL: env protected: $got"; failures=$((failures + 1)) ;; esac
mkdir -p "$work/home/.local/share/tessarin"
printf '{}' >"$work/home/.local/share/tessarin/preferences.json"
got=$(HOME="$work/home" XDG_DATA_HOME= "$probe" harness env --cwd "$work/env" read-text "$work/home/.local/share/tessarin/../tessarin/preferences.json")
case "$got" in *"): Access to the application's own data is not allowed") ;;
    *) echo "FAIL: own data refused: $got"; failures=$((failures + 1)) ;; esac

# Selectors and windows.
expect 0 "path: f.txt${nl}selector: 20-30,1-5,6-8,25-${nl}parsed: lines 1-8,20-" '' harness selector 'f.txt:20-30,1-5,6-8,25-'
expect 0 "path: f.txt:5+${nl}selector: (none)${nl}parsed: none" '' harness selector 'f.txt:5+'
expect 1 "path: f.txt${nl}selector: 5-3${nl}Invalid range 5-3: end must be >= start." '' harness selector 'f.txt:5-3'
expect 0 "2:b${nl}${nl}[2 more lines in file. Use offset=3 to continue.]" '' harness window --offset 2 --limit 1 --numbered "$work/env/f.txt"
expect 0 "a${nl}${nl}[Showing lines 1-1 of 4. Use offset=2 to continue.]" '' harness window --lines 1 "$work/env/f.txt"
expect 0 "a${nl}${nl}…${nl}${nl}c${nl}[Range 9 is beyond end of file (4 lines total); skipped]" '' harness window --sel 1-1,3-3,9- "$work/env/f.txt"

# The ls tool through the registry.
expect 0 "deep/${nl}f.txt${nl}${nl}[2 entries limit reached. Use limit=4 for more]" '' harness --cwd "$work/env" ls '{"limit":2}'

# The read tool through the registry, and the skill and database-selector views.
printf 'a\nb\nc\n' >"$work/env/r.txt"
got=$("$probe" harness --cwd "$work/env" read '{"path":"r.txt:2-3","hashline":true}' | tail -n +2)
if [ "$got" != "2:b${nl}3:c${nl}${nl}[1 more lines in file. Use offset=4 to continue.]" ]; then
    echo "FAIL: hashline window: $got"; failures=$((failures + 1))
fi
got=$("$probe" harness --cwd "$work/env" read '{"path":"r.txt","hashline":true}' | head -1)
case "$got" in "[r.txt#"????"]") ;; *) echo "FAIL: hashline header: $got"; failures=$((failures + 1)) ;; esac
expect 1 'Line selector 0 is invalid; lines are 1-indexed. Use :1.' '' harness --cwd "$work/env" read '{"path":"r.txt:0"}'
printf 'x' >"$work/env/data.db"
expect 0 '[SQLite database reads are not supported in this environment (no SQLite engine available); data.db was not opened.]' \
    '' harness --cwd "$work/env" read '{"path":"data.db:users?limit=5"}'
got=$("$probe" harness skill create-goal | head -2)
expect_skill="---${nl}name: create-goal"
if [ "$got" != "$expect_skill" ]; then echo "FAIL: skill: $got"; failures=$((failures + 1)); fi
expect 1 'error: no built-in skill at builtin://skills/nope/SKILL.md' '' harness skill nope
expect 0 "candidate: a.sqlite:b.db | t | limit=3${nl}candidate: a.sqlite | b.db:t | limit=3${nl}selector: query t limit 3 offset 0" \
    '' harness sqlite-selector 'a.sqlite:b.db:t?limit=3'
expect 1 "candidate: x.db | t:5 | limit=1${nl}SQLite row lookups cannot be combined with query parameters" '' harness sqlite-selector 'x.db:t:5?limit=1'

# Write and edit: a session where the edit tool sees what the read tool showed.
mkdir -p "$work/edit"
expect 0 'Successfully wrote 8 bytes to n/a.txt' '' harness --cwd "$work/edit" write '{"path":"n/a.txt","content":"one\ntwo\n"}'
tag=$(printf 'read {"path":"n/a.txt:1-1","hashline":true}\n' | "$probe" harness --session --cwd "$work/edit" | head -1 | sed 's/.*#\(....\)\]/\1/')
session="read {\"path\":\"n/a.txt:1-1\",\"hashline\":true}
edit {\"patch\":\"[n/a.txt#$tag]\\nSWAP 2.=2:\\n+TWO\"}
edit {\"patch\":\"[n/a.txt#$tag]\\nSWAP 2.=2:\\n+TWO\"}
"
got=$(printf '%s' "$session" | "$probe" harness --session --cwd "$work/edit" | sed -n '5p;7p;9p;10p')
want="--- ok
  2:two
--- error
Updated n/a.txt"
if [ "$got" != "$want" ]; then echo "FAIL: edit session: $got"; failures=$((failures + 1)); fi
if [ "$(cat "$work/edit/n/a.txt")" != "one${nl}TWO" ]; then echo "FAIL: edit result"; failures=$((failures + 1)); fi
expect 1 'oldText occurs 2 times in n/a.txt and is ambiguous. Include more surrounding context so it matches exactly once.' \
    '' harness --cwd "$work/edit" edit '{"path":"n/a.txt","oldText":"\n","newText":""}'
expect 0 "1 x.txt ok${nl}2 y.txt ok${nl}3 ./x.txt ok" '' harness --cwd "$work/edit" lock-demo x.txt y.txt ./x.txt
expect 0 'write 3' '' harness --cwd "$work/edit" read '{"path":"x.txt"}'

if [ "$failures" -ne 0 ]; then
    echo "$failures failure(s)"
    exit 1
fi
echo "all passed"
