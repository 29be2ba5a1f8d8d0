#!/bin/sh
# Runs vellomar-probe's control and comments families and the JSON forms of content
# controls, comments, revisions and building blocks on a table of inputs, and compares
# what it prints and its exit status.
# Usage: controls_probe_test.sh PATH_TO_PROBE
. "$(dirname "$0")/../../../../tests/support/probe_expect.sh"

nl='
'

expect 0 "{${nl}  \"tag\": \"\",${nl}  \"title\": \"\",${nl}  \"lock\": \"unlocked\",${nl}  \"placeholder\": \"\",${nl}  \"showingPlaceholder\": false,${nl}  \"temporary\": false,${nl}  \"kind\": {${nl}    \"type\": \"date\",${nl}    \"fullDate\": \"\",${nl}    \"format\": \"\",${nl}    \"lid\": \"\",${nl}    \"calendar\": \"\",${nl}    \"storeAs\": \"\"${nl}  },${nl}  \"placeholderText\": \"Pick a date.\",${nl}  \"block\": false${nl}}" '' control new date
expect 2 '' '' control new checkBox extra
expect 1 '' '' control new RichText
expect 0 'ok 500' '' control random 500 --seed 7 --check
expect 0 'ok 200' '' control random 200 --check
got=$("$probe" control random 3 --seed 9 | wc -l)
[ "$got" -eq 3 ] || { echo "FAIL: control random 3 prints three lines, got $got"; failures=$((failures + 1)); }
expect 1 '' '' control random many
expect 2 '' '' control

printf '{"comments":{"7":{},"1":{},"5":{}}}' > "$work/doc.json"
expect 0 "5${nl}7" '' comments ids-from 5 "$work/doc.json"
expect 0 '' '' comments ids-from 8 "$work/doc.json"
expect 0 "1${nl}5${nl}7" '{"comments":{"7":{},"1":{},"5":{}}}' comments ids-from 0 -
expect 1 '' '{"comments":{"007":{}}}' comments ids-from 0 -
expect 1 '' '' comments ids-from x "$work/doc.json"
expect 2 '' '' comments ids-from 1

expect 0 '{"tag":"","title":"","lock":"unlocked","placeholder":"","showingPlaceholder":false,"temporary":false,"kind":{"type":"richText"},"placeholderText":"","block":false}' '{}' json read ContentControl
expect 0 '{"block":false,"kind":{"type":"richText"},"lock":"unlocked","placeholder":"","placeholderText":"","showingPlaceholder":false,"tag":"","temporary":false,"title":""}' '{}' json read ContentControl --as tree
expect 0 '163' '{}' json read ContentControl --as count
expect 1 '' '{"tag":1}' json read ContentControl
expect 0 '{"type":"text","multiLine":false}' '{"type":"text"}' json read ControlKind
expect 0 '{"type":"dropDown","items":[],"lastValue":"b"}' '["dropDown",[],"b"]' json read ControlKind --from tree
expect 1 '' '{"type":"RichText"}' json read ControlKind
expect 0 '"sdtLocked"' '"sdtLocked"' json read ControlLock
expect 0 '18' '"sdtContentLocked"' json read ControlLock --as count
expect 0 '{"open":[],"close":2}' '{"close":2}' json read ControlWrap
expect 0 '{"display":"","value":"v"}' '{"value":"v"}' json read ListItem
expect 0 '{"author":"","initials":"","date":"","parent":null,"resolved":false,"part":0,"durableId":""}' '{"durableId":""}' json read Comment
expect 0 '{"kind":"delete","author":"","date":""}' '{"kind":{"delete":null}}' json read Revision
expect 0 '"format"' '"format"' json read RevisionKind
expect 0 '{"name":"Cover","gallery":"","category":"","blocks":[]}' '{"name":"Cover","types":[]}' json read BuildingBlock

if [ "$failures" -ne 0 ]; then
    echo "$failures failure(s)"
    exit 1
fi
echo "all controls probe checks passed"
