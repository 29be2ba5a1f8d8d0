#!/bin/sh
# Runs `vellomar-probe math` and `vellomar-probe eq` and the equation types of `json read`,
# and compares what they print.
# Usage: math_probe_test.sh PATH_TO_PROBE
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

check "symbol" "U+211D ℝ" "$("$probe" math symbol doubleR)"
got=$("$probe" math symbol ALPHA 2>&1)
check "unknown symbol status" "1" "$?"
check "unknown symbol" "error: unknown symbol name ALPHA" "$got"
check "alnum" "U+210E ℎ" "$("$probe" math alnum h --sty italic)"
check "alnum alphabet" "U+1D7D8 𝟘" "$("$probe" math alnum 0 --scr doubleStruck)"
check "merge-runs" '[{"t":"run","text":"ab"},{"t":"frac","kind":"bar","num":[{"t":"run","text":"xy"}],"den":[]}]' \
    "$("$probe" math merge-runs '[{"t":"run","text":"a"},["run","b"],["frac","bar",[["run","x"],["run","y"]],[]]]')"
two_sized='[{"t":"run","text":"a","size":1},{"t":"run","text":"b","size":1}]'
check "merge-runs sized" '[{"t":"run","text":"ab","size":1.0}]' "$("$probe" math merge-runs "$two_sized")"
check "merge-runs nan" '[{"t":"run","text":"a","size":null},{"t":"run","text":"b","size":1.0}]' \
    "$("$probe" math merge-runs "$two_sized" --nan-size 0)"
check "heap-bytes" "90" "$(printf '%s' '{"nodes":[{"t":"run","text":"ab"}]}' | "$probe" math heap-bytes -)"
check "too-deep" "false" "$("$probe" math too-deep '{"t":"boxed","e":[]}')"
got=$("$probe" math too-deep '{"t":"boxed"}' 2>&1)
check "too-deep error" "error: missing field \`e\` at line 1 column 13" "$got"

check "eq parse" '{"overstrike":{"args":["○","1"],"align":"center"},"enclosure":{"text":"1","shape":"circle","style":"enlarge"}}' \
    "$("$probe" eq parse 'eq \o\ac(○,1) \* enlarge')"
check "eq parse nothing" '{"overstrike":null,"enclosure":null}' "$("$probe" eq parse 'eq \o(a')"
check "eq write" '{"word_instr":"eq \\o\\ac(□,\\(1\\))","instr":"eq \\o\\ac(□,\\(1\\)) \\* enlarge","fits":false}' \
    "$(printf '%s' '{"text":"(1)","shape":"Square","style":"enlarge"}' | "$probe" eq write -)"
check "eq fits" "true" "$("$probe" eq fits 12)"

check "linear" '[{"t":"frac","kind":"bar","num":[{"t":"run","text":"a"}],"den":[{"t":"run","text":"b"}]}]' "$("$probe" math linear 'a/b')"
check "to-linear" 'x^2 y' "$("$probe" math to-linear '[["script","sup",[["run","x"]],[],[["run","2"]]],["run","y"]]')"
got=$(printf 'a/b\nx^2^3\n' | "$probe" math linear-roundtrip - | sed 's/\t[0-9]* us$//')
check "linear-roundtrip" "$(printf 'x^2^3\t(x^2)^3\n1 changed')" "$got"

check "json read Math" '{}' "$(printf '[]' | "$probe" json read Math)"
check "json read MNode value form" '{"den":[],"kind":"bar","num":[],"t":"frac"}' \
    "$(printf '[1,"bar",[],[]]' | "$probe" json read MNode --as tree)"
check "json read MathProps" 'error: trailing characters at line 1 column 30' \
    "$(printf '["after","minusMinus",1,true,5]' | "$probe" json read MathProps 2>&1)"
check "json read BrkBinSub" '"plusMinus"' "$(printf '{"plusMinus":null}' | "$probe" json read BrkBinSub)"
check "json read MRun" '{"text":"x","brk":1}' "$(printf '["x",null,"roman",false,false,null,null,null,1]' | "$probe" json read MRun)"

if [ "$failures" -ne 0 ]; then
    echo "$failures failed"
    exit 1
fi
echo "math probe: all passed"
