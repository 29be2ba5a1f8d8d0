#!/bin/sh
# Runs vellomar-probe's props family on a table of custom-property lists and compares what
# it prints and its exit status.
# Usage: props_probe_test.sh PATH_TO_PROBE
. "$(dirname "$0")/../../../../tests/support/probe_expect.sh"

nl='
'
props='[{"name":"Client","kind":"i4","value":"7","linkTarget":"bm"},{"name":"CLIENT","kind":"lpwstr","value":"b"},{"name":"Other","kind":"bool","value":"true","odfUserField":true}]'

expect 0 '7' "$props" props get-custom - client
expect 1 '' "$props" props get-custom - missing
expect 1 '' '[{"name":"A","kind":5}]' props get-custom - A
expect 1 '' '{"name":"A"}' props get-custom - A
expect 0 "[${nl}  {${nl}    \"name\": \"Client\",${nl}    \"kind\": \"lpwstr\",${nl}    \"value\": \"Acme\",${nl}    \"linkTarget\": \"bm\"${nl}  }${nl}]" '[{"name":"Client","kind":"i4","value":"7","linkTarget":"bm"}]' props set-custom - cLIENT Acme
expect 0 "[${nl}  {${nl}    \"name\": \"New\",${nl}    \"kind\": \"lpwstr\",${nl}    \"value\": \"\"${nl}  }${nl}]" '[]' props set-custom - New ''
expect 0 "[${nl}  {${nl}    \"name\": \"Other\",${nl}    \"kind\": \"bool\",${nl}    \"value\": \"true\",${nl}    \"odfUserField\": true${nl}  }${nl}]" "$props" props remove-custom - client
expect 1 '' "$props" props remove-custom - nobody
expect 2 '' "$props" props set-custom - Client
expect 2 '' "$props" props get-custom - Client extra
expect 2 '' '' props list

printf '%s' "$props" > "$work/props.json"
expect 0 '7' '' props get-custom "$work/props.json" CLIENT
got=$("$probe" props set-custom "$work/props.json" Client 'x' | "$probe" props get-custom - client)
[ "$got" = 'x' ] || { echo "FAIL: a set value reads back, got $got"; failures=$((failures + 1)); }

if [ "$failures" -ne 0 ]; then
    echo "$failures failure(s)"
    exit 1
fi
echo "all props probe checks passed"
