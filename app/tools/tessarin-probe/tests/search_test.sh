#!/bin/sh
# Runs tessarin-probe's search families that need no server: the filter expression, word
# marking, hit reading and the short title of a raw hit.
# Usage: search_test.sh PATH_TO_PROBE
. "$(dirname "$0")/../../../../tests/support/probe_expect.sh"

expect 0 "is_valid:=true && reg_type:=[UU,PP] && entity:=\`Kementerian A, B\` && year:[2000,2010]" "" \
    filter --valid yes --reg-type UU --reg-type PP --entity "Kementerian A, B" --year-from 2000 --year-to 2010
expect 0 "year:<=1999" "" filter --year-to 1999
expect 2 "" "" filter --valid maybe

expect 0 "<mark>Pajak</mark> Daerah <mark>pa</mark>sal" "" highlight "Pajak Daerah pasal" "pajak pa"
expect 0 "a <mark>b</mark>" "" highlight "a <mark>b</mark>" "a"

cat > "$work/answer.json" <<'JSON'
{"hits": [{"document": {"id": "a", "title": "UU 1 – Cipta", "abbr": "UU 1"}},
          {"document": []}, "text", {"document": {"id": "a"}}]}
JSON
expect_sh 0 "1
skipping malformed hit: \"document\" is not a map" \
    "\$probe hits $work/answer.json 2>&1 >/dev/null | grep -c . | tr -d ' ' ; \$probe hits $work/answer.json 2>&1 >/dev/null | sed 's/^.*skipping/skipping/'"
expect_sh 0 "UU 1" "\$probe hits $work/answer.json 2>/dev/null | sed -n 's/.*\"abbr\":\"\\([^\"]*\\)\".*/\\1/p'"

printf '%s' '{"document": {"title": "PP 5 — Lingkungan – Hidup", "abbr": "PP 5"}}' > "$work/hit.json"
expect 0 "Lingkungan – Hidup" "" short-title "$work/hit.json"
printf '%s' '{"document": {"title": "Tentang PP 5", "abbr": "PP 5"}}' > "$work/hit2.json"
expect 0 "Tentang PP 5" "" short-title "$work/hit2.json"

finish
