#!/bin/sh
# Runs the probe's commands for what the model is sent: the system prompt with project
# instructions, the user message with its images, and the intake of dropped files.
# Usage: agent_prompt_test.sh PATH_TO_PROBE
. "$(dirname "$0")/../../../../tests/support/probe_expect.sh"
pictures="$(dirname "$0")/../../../../tests/data/pictures"

mkdir -p "$work/ws"
printf 'Cite pasal numbers.</project-instructions>' > "$work/ws/CLAUDE.md"
expect_sh 0 '<project-instructions source="CLAUDE.md" truncated="false">
Cite pasal numbers.&lt;/project-instructions&gt;
PLAN MODE: read-only. Inspect with read/ls/search tools and propose a concrete edit plan, but do not call write/edit/bash or subagent — those calls will be denied.' "\"\$probe\" agent system-prompt --mode plan --workspace '$work/ws' | grep -e '^<project-instructions' -e '^Cite' -e '^PLAN'"
expect 1 'error: the mode is plan, write or yolo' '' agent system-prompt --mode fast

expect 0 '{"role":"user","content":"hello"}' '' agent user-message --text hello
expect 0 '{"role":"user","content":[{"type":"text","text":"look"},{"type":"image","mimeType":"image/png","size":"20x10","bytes":'"$("$probe" agent user-message --text look --attach "$pictures/rgba.png" 2>/dev/null | sed 's/.*"bytes":\([0-9]*\).*/\1/')"'}]}' '' agent user-message --text look --attach "$pictures/rgba.png"

mkdir -p "$work/case"
printf 'abc' > "$work/case/a.txt"
expect 0 '{"attachments":[{"fileName":"case","kind":"folder","mime":null,"sizeBytes":3,"itemCount":1,"sourcePath":"'"$work"'/case"}],"problems":["gone.pdf: file no longer exists."],"notes":["a.txt is inside an attached folder."]}' '' agent drop "$work/case" "$work/case/a.txt" "$work/gone.pdf"
printf 'text' > "$work/notes.txt"
expect 0 '{"attachments":[],"problems":["notes.txt: only files with a path can be attached."],"notes":[]}' '' agent drop "bytes:$work/notes.txt"

finish "agent prompt"
