#!/bin/sh
# Runs `vellomar-probe doc` on small native documents and compares what it prints.
# Usage: doc_probe_test.sh PATH_TO_PROBE
probe="$1"
failures=0

check() {
    c_name="$1"; c_want="$2"; c_got="$3"
    if [ "$c_got" != "$c_want" ]; then
        echo "FAIL: $c_name"
        echo "  want: $c_want"
        echo "  got:  $c_got"
        failures=$((failures + 1))
    fi
}

doc='{"body":[{"kind":"para","text":"one","runs":[]},{"kind":"table","grid":[1],"rows":[{"cells":[{"blocks":[{"kind":"para","text":"in cell","runs":[]}]},{"blocks":[{"kind":"para","text":"x","runs":[]}]}]}]},{"kind":"para","text":"two","runs":[]}],"media":{"image1.png":[1,2,3]}}'

check "paths" "$(printf '[0]\n[1/0/0/0]\n[1/0/1/0]\n[2]')" "$(printf '%s' "$doc" | "$probe" doc paths -)"
check "text" "$(printf 'one\nin cell\nx\ntwo')" "$(printf '%s' "$doc" | "$probe" doc text)"

# What the engine wrote reads back to the same text.
first=$(printf '%s' "$doc" | "$probe" doc roundtrip -)
second=$(printf '%s\n' "$first" | "$probe" doc roundtrip -)
check "roundtrip is stable" "$first" "$second"
case "$first" in
    *'"image1.png": "AQID"'*) ;;
    *) echo "FAIL: media not written as base64"; failures=$((failures + 1)) ;;
esac

got=$(printf '{"body":5}' | "$probe" doc text - 2>&1)
status=$?
check "error status" "1" "$status"
check "error text" "error: invalid type: integer \`5\`, expected a sequence at line 1 column 9" "$got"

got=$(printf '{}' | "$probe" doc nope 2>&1)
check "usage status" "2" "$?"

got=$(printf '{"kind":"header","blocks":[]}' | "$probe" json read Part)
check "Part registered" '{"kind":"header","blocks":[]}' "$got"
got=$(printf '["para","a",[]]' | "$probe" json read Block)
check "Block registered" '{"kind":"para","text":"a","runs":[]}' "$got"
got=$(printf '{}' | "$probe" json read Document --as count)
case "$got" in
    ''|*[!0-9]*) echo "FAIL: Document count: $got"; failures=$((failures + 1)) ;;
esac

[ "$failures" -eq 0 ] || exit 1
