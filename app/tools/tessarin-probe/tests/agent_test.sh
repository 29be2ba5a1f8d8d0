#!/bin/sh
# Runs tessarin-probe's agent skills commands over a scratch data folder.
# Usage: agent_test.sh PATH_TO_PROBE
probe="$1"
failures=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# expect STATUS EXPECTED_OUTPUT ARGS...   (the probe's data folder is $work/data)
expect() {
    want_status="$1"; want="$2"; shift 2
    got=$("$probe" agent --data-dir "$work/data" skills "$@" 2>/dev/null)
    status=$?
    if [ "$status" != "$want_status" ] || [ "$got" != "$want" ]; then
        echo "FAIL: skills $*"
        echo "  want ($want_status): $want"
        echo "  got  ($status): $got"
        failures=$((failures + 1))
    fi
}

nl='
'
tab='	'

got=$("$probe" agent --data-dir "$work/data" skills | head -1)
[ "$got" = "7 of 7 on" ] || { echo "FAIL: first start reads \"$got\""; failures=$((failures + 1)); }

expect 0 'ai_skills_enabled_v1: ["summarize","explain-simply","regulation-search","cross-tab-qa","docx","file-history"]' disable pdf
expect 0 "Skill: summarize. Give a short structured summary first (key points as bullets), then details." render summarize the contract
expect 1 'error: no skill "nope"' render nope x

printf '%s' '{"id":"brief","title":"Brief","description":"d","body":"Brief: $ARGUMENTS","allowedTools":["fetch_x"]}' >"$work/brief.json"
expect 0 'ai_skills_custom_v1: [{"id":"brief","title":"Brief","description":"d","body":"Brief: $ARGUMENTS","allowedTools":["fetch_x"],"paths":[],"contextFork":false,"enabledByDefault":true}]' custom add "$work/brief.json"
expect 0 "Brief: a b" render brief a b
expect 0 'ai_skills_enabled_v1: ["summarize","explain-simply","regulation-search","cross-tab-qa","docx","file-history","brief"]' enable brief
# The custom skill's tool is not in this run, so only the tool-less built-ins contribute.
expect 0 "Skill: summarize. Give a short structured summary first (key points as bullets), then details.${nl}---${nl}Skill: explain-simply. Prefer plain Indonesian, avoid jargon, define legal terms on first use.${nl}---" overlays other_tool
expect 0 'ai_skills_custom_v1: (unset)' custom remove brief
expect 0 "6 of 7 on${nl}summarize${tab}on${tab}Summarize${nl}explain-simply${tab}on${tab}Explain simply${nl}regulation-search${tab}on${tab}Regulation research${nl}cross-tab-qa${tab}on${tab}Cross-tab Q&A${nl}docx${tab}on${tab}Word documents${nl}pdf${tab}off${tab}PDF documents${nl}file-history${tab}on${tab}File history & restore" list

printf 'Short.\n' >"$work/body.txt"
expect 0 'ai_skills_overrides_v1: {"summarize":{"title":"Sum","description":"Concise structured summaries with key points.","body":"Short."}}' override summarize --title Sum --body-file "$work/body.txt"
expect 0 "Short." render summarize
expect 1 'error: "brief" is not a built-in skill' override brief --title X
printf '%s' '{"id":"Bad Id","title":"","description":"","body":""}' >"$work/bad.json"
expect 1 'error: invalid skill id "Bad Id": use lowercase letters, digits and hyphens, up to 41 characters, starting with a letter or digit' custom add "$work/bad.json"
printf '%s' '{"id":"x","title":"","description":""}' >"$work/nobody.json"
expect 1 'error: "body" must be a string' custom add "$work/nobody.json"

if [ "$failures" -ne 0 ]; then
    echo "$failures failure(s)"
    exit 1
fi
echo "all passed"
