#!/bin/sh
# Runs vellomar-probe on a table of inputs and compares what it prints and its exit status.
# Usage: probe_test.sh PATH_TO_PROBE
probe="$1"
failures=0

# expect STATUS EXPECTED_OUTPUT INPUT ARGS...
expect() {
    want_status="$1"; want="$2"; input="$3"; shift 3
    got=$(printf '%s' "$input" | "$probe" "$@" 2>&1)
    status=$?
    if [ "$status" != "$want_status" ] || [ "$got" != "$want" ]; then
        echo "FAIL: $* <<< $input"
        echo "  want ($want_status): $want"
        echo "  got  ($status): $got"
        failures=$((failures + 1))
    fi
}

expect 0 '{"b":[1,-2,3.5],"a":null,"b":true}' ' {"b":[1,-2,3.5e0],"a":null,"b":true} ' json parse
expect 0 '{"b":1}' '{"b":1}' json parse -
expect 1 'error: trailing comma at line 1 column 4' '[1,]' json parse
expect 1 'error: EOF while parsing a value at line 1 column 0' '' json parse
expect 0 '{"story":"body","path":[0],"off":0}' '["body",[0],0]' json read Pos
expect 0 '{"off":0,"path":[0],"story":{"part":7}}' '{"path":[0],"off":0,"story":{"part":7}}' json read Pos --as tree
expect 0 '35' '["body",[0],0]' json read Pos --from content --as count
expect 0 '{
  "story": "body",
  "path": [
    2,
    1
  ],
  "off": 3
}' '{"story":"body","path":[2,1],"off":3}' json read Pos --from tree --as pretty
expect 1 'error: trailing characters at line 1 column 15' '["body",[0],0,1]' json read Pos
expect 1 'error: invalid length 4, expected fewer elements in array' '["body",[0],0,1]' json read Pos --from tree
expect 1 'error: invalid length 4, expected 3 elements in sequence' '["body",[0],0,1]' json read Pos --from content
expect 1 'error: unknown type Nope' '{}' json read Nope
expect 0 '0.1
1.0
1e20
16777216.0
-0.0
null
null' '' json f32 0.1 1 1e20 16777217 -0 nan inf
expect 1 'error: not a 32-bit float: 1e39' '' json f32 1e39
expect 1 'error: not a 32-bit float: x' '' json f32 x
# An unknown command prints the usage and exits with 2.
got=$("$probe" xml parse 2>&1 </dev/null)
status=$?
case "$got" in
usage:*) [ "$status" = 2 ] || { echo "FAIL: usage status $status"; failures=$((failures + 1)); } ;;
*) echo "FAIL: no usage text: $got"; failures=$((failures + 1)) ;;
esac

[ "$failures" = 0 ] || exit 1
echo "all probe cases passed"
