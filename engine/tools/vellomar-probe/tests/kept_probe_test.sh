#!/bin/sh
# Runs vellomar-probe's kept family: fingerprints of a small document compared with each
# other (their values follow the records' JSON forms), and a script of keep operations,
# sealing and lookups. Usage: kept_probe_test.sh PATH_TO_PROBE
. "$(dirname "$0")/../../../../tests/support/probe_expect.sh"

nl='
'
cat > "$work/doc.json" <<'JSON'
{"body":[{"kind":"para","text":"same","runs":[]},{"kind":"para","text":"same","runs":[]},
{"kind":"table","grid":[1],"rows":[{"cells":[{"blocks":[{"kind":"para","text":"cell","runs":[]}]}]}]},
{"kind":"para","text":"last","runs":[]}],
"parts":{"7":{"kind":"footnote","blocks":[{"kind":"para","text":"note","runs":[]}]}},
"comments":{"3":{"part":7},"4":{"part":7,"parent":3}}}
JSON

# Equal paragraphs have equal fingerprints; the order of a run matters.
same=$("$probe" kept fp para "$work/doc.json" 0)
expect 0 "$same" '' kept fp para "$work/doc.json" 1
forward=$("$probe" kept fp run "$work/doc.json" 0 3)
backward=$("$probe" kept fp run "$work/doc.json" 3 0)
[ -n "$forward" ] && [ "$forward" != "$backward" ] || { echo "FAIL: run order"; failures=$((failures + 1)); }
case "$("$probe" kept fp family "$work/doc.json" 3)" in
    *' 2') ;;
    *) echo "FAIL: family size"; failures=$((failures + 1)) ;;
esac
for kind in pages styles; do
    case "$("$probe" kept fp $kind "$work/doc.json")" in
        ''|*[!0-9]*) echo "FAIL: $kind fingerprint"; failures=$((failures + 1)) ;;
    esac
done
expect 1 '' '' kept fp para "$work/doc.json" 9
expect 1 '' '' kept fp table "$work/doc.json" 0
expect 1 '' '' kept fp story "$work/doc.json" x
expect 2 '' '' kept fp

# Two equal paragraphs: the first markup serves both, each keeps its own wrapper.
cat > "$work/script.json" <<'JSON'
[{"op":"keep","path":"0","xml":"A"},{"op":"keep","path":"1","xml":"B"},
 {"op":"keep_wrap","path":"0","opens":["<w0>"],"closes":1},{"op":"keep_wrap","path":"1","opens":["<w1>"],"closes":1},
 {"op":"keep_table","ordinal":0,"xml":"T"},{"op":"keep_table","ordinal":1,"xml":"gone"},
 {"op":"keep_index","path":"3","count":2,"xml":"<past the end>"},
 {"op":"keep_def","name":"d","xml":"x"},{"op":"keep_def","name":"d","xml":"yyyy"},
 {"op":"seal"},
 {"op":"para","path":"1"},{"op":"wrap","path":"1"},{"op":"table","path":"2"},{"op":"index","path":"3"},
 {"op":"group","path":"0"},{"op":"para","path":"3"}]
JSON
expect 0 '{"op":"keep","kept_bytes":1}
{"op":"keep","kept_bytes":2}
{"op":"keep_wrap","kept_bytes":6}
{"op":"keep_wrap","kept_bytes":10}
{"op":"keep_table","kept_bytes":11}
{"op":"keep_table","kept_bytes":15}
{"op":"keep_index","kept_bytes":29}
{"op":"keep_def","kept_bytes":30}
{"op":"keep_def","kept_bytes":30}
{"op":"seal","para_xml":1,"wrap_xml":0,"wrap_xml_by_stamp":2,"table_xml":1,"table_wrap_xml":0,"index_xml":0,"groups":0}
{"op":"para","xml":"A"}
{"op":"wrap","wrap":{"opens":["<w1>"],"closes":1}}
{"op":"table","xml":"T"}
{"op":"index","index":null}
{"op":"group","group":null}
{"op":"para","xml":null}' '' kept run "$work/doc.json" "$work/script.json"

printf '[{"op":"nope"}]' > "$work/bad.json"
expect 1 '' '' kept run "$work/doc.json" "$work/bad.json"
printf '{"op":"seal"}' > "$work/bad.json"
expect 1 '' '' kept run "$work/doc.json" "$work/bad.json"
printf '[{"op":"keep","path":"1/0","xml":"x"}]' > "$work/bad.json"
expect 1 '' '' kept run "$work/doc.json" "$work/bad.json"

[ "$failures" -eq 0 ] || exit 1
