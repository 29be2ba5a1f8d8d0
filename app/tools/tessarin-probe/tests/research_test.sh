#!/bin/sh
# Runs the probe's research family on small plans, patches, sections, options and one scripted
# agent, and compares what it prints and its status.
# Usage: research_test.sh PATH_TO_PROBE
. "$(dirname "$0")/../../../../tests/support/probe_expect.sh"

nl='
'
heads="#### What to Cover${nl}a${nl}#### Research Questions${nl}b${nl}#### Required Entities / Cases${nl}c${nl}#### Source Leads${nl}d"
plan="# ReportSpec"
for s in 1 2; do
    plan="${plan}${nl}## S$s: Section $s"
    for n in 1 2 3; do plan="${plan}${nl}### S$s.$n | Topic $n${nl}${heads}"; done
done
printf '%s\n' "$plan" > "$work/plan.md"
printf '<!-- FILE: research_spec.md -->\n%s\n<!-- END FILE -->\n' "$plan" > "$work/bundle.md"
printf '# ReportSpec\n## S1｜Only\n' > "$work/thin.md"

expect_sh 0 "ok" '$probe research validate-plan '"$work/bundle.md"
expect_sh 0 "ok" '$probe research validate-plan --compile '"$work/plan.md"' | head -1'
expect_sh 0 "### S1.1｜Topic 1" '$probe research validate-plan --compile '"$work/plan.md"' | grep -m1 "S1.1"'
expect_sh 1 "terminal answer is missing file markers for: [research_spec.md]" '$probe research validate-plan '"$work/plan.md"
expect_sh 1 "ReportSpec has no \`### S1.1｜...\` subsections${nl}S1 has no substantive subsections" \
    '$probe research validate-plan --compile '"$work/thin.md"

printf 'alpha beta beta' > "$work/artifact.txt"
printf '<!-- PATCHES -->{"patches":[{"old":"alpha","new":"gamma"}]}<!-- END PATCHES -->' > "$work/good.txt"
printf '<!-- PATCHES -->{"patches":[{"old":"beta","new":"x"}]}<!-- END PATCHES -->' > "$work/bad.txt"
expect_sh 0 "gamma beta beta" '$probe research apply-patch '"$work/artifact.txt $work/good.txt"
expect_sh 1 "error: P1 anchor count does not match expected_count=1" '$probe research apply-patch '"$work/artifact.txt $work/bad.txt"

expect 0 'The tax regime of X' '' research title 'please help me research the tax regime of X. Focus on Y.'
printf 'a\nb' > "$work/a.txt"; printf 'a\nc' > "$work/c.txt"
expect_sh 0 "0.750000" '$probe research similarity '"$work/a.txt $work/c.txt"

printf '<!-- SECTION -->\n### S1.2｜Other\n<!-- END SECTION -->' > "$work/section.txt"
expect_sh 1 "error: S1.2 changed its assigned title" '$probe research parse-section '"$work/section.txt"' --id S1.2 --title Title'
expect_sh 0 "### S1.2｜Other" '$probe research parse-section '"$work/section.txt"' --id S1.2 --title Other'

expect_sh 0 '8' '$probe research options --profile quick | sed "s/.*\"maxSections\":\([0-9]*\).*/\1/"'
expect 1 'error: disable the judge only when there is one planning writer' '' research options --profile standard --judge off
expect 1 'error: planningWriters must be between 1 and 3 (got 5)' '' research options --profile thorough --planning-writers 5
expect 2 '' '' research options --profile huge

cat > "$work/rules.jsonl" <<'RULES'
{"match":{"round":1},"reply":{"toolCalls":[{"name":"web_search","arguments":{"q":"a"}},{"name":"web_search"}],"usage":{"inputTokens":10,"costUsd":0.5}}}
{"match":{"contains":"Tool access is now closed"},"reply":{"text":"final report"}}
{"match":{},"reply":{"text":"","finishReason":"stop"}}
RULES
expect_sh 0 '{"answer":"final report"}' '$probe research agent --script '"$work/rules.jsonl"' --profile quick --max-search-calls 1 --prompt go --rounds 2 | grep "^{\"answer\""'
expect_sh 0 '{"event":{"type":"toolCompleted","callId":"tool-2","toolName":"web_search","ok":true,"summary":"Search budget exhausted; finalize from collected evidence.","content":"Search budget exhausted; finalize from collected evidence."}}' \
    '$probe research agent --script '"$work/rules.jsonl"' --profile quick --max-search-calls 1 --prompt go --rounds 2 | grep "^{\"event\".*tool-2"'
# Two rounds and the final answer once tools are closed: three requests.
expect_sh 0 '3' '$probe research agent --script '"$work/rules.jsonl"' --profile quick --prompt go --rounds 2 | grep -c "^{\"request\""'
expect_sh 0 '{"usage":{"inputTokens":10,"outputTokens":0,"cacheReadTokens":0,"cacheWriteTokens":0,"reasoningTokens":0,"costUsd":0.5,"llmCalls":3}}' \
    '$probe research agent --script '"$work/rules.jsonl"' --profile quick --prompt go --rounds 2 | grep "^{\"usage\""'

[ "$failures" = 0 ] || { echo "$failures failure(s)"; exit 1; }
echo "all research probe checks passed"
