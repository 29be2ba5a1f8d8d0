#!/bin/sh
# Runs vellomar-probe's number, collation and legacy-input families on a table of inputs and
# compares what it prints and its exit status.
# Usage: numbers_probe_test.sh PATH_TO_PROBE
probe="$1"
failures=0

# expect STATUS EXPECTED_OUTPUT ARGS...
expect() {
    want_status="$1"; want="$2"; shift 2
    got=$("$probe" "$@" 2>&1 </dev/null)
    status=$?
    if [ "$status" != "$want_status" ] || [ "$got" != "$want" ]; then
        echo "FAIL: $*"
        echo "  want ($want_status): $want"
        echo "  got  ($status): $got"
        failures=$((failures + 1))
    fi
}

# expect_in STATUS EXPECTED_OUTPUT INPUT ARGS...
expect_in() {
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

expect 0 'MCMXC' numfmt upperRoman 1990
expect 0 'AA' numfmt upperLetter 27
expect 0 '27' numfmt decimalEnclosedCircle 27
expect 0 '一万零一' numfmt chineseCountingThousand 10001
expect 0 'Twenty-One Thousand' numfmt cardinalText 21000
expect 0 'decimal' numfmt --from-ooxml upperroman
expect 0 'lowerRoman' numfmt --from-ooxml lowerRoman
expect 0 'hex' numfmt --ooxml hex
expect 1 'error: unknown number format Hex' numfmt Hex 1
expect 1 'error: not a number from 0 to 4294967295: 4294967296' numfmt decimal 4294967296
expect 2 'usage: vellomar-probe numfmt NAME N
       vellomar-probe numfmt --from-ooxml WORD
       vellomar-probe numfmt --ooxml NAME' numfmt decimal
expect_in 0 '"justify"' '{"both":null}' json read PageVAlign
expect_in 1 'error: unknown variant `newPage`, expected one of `page`, `section`, `continuous` at line 1 column 9' '"newPage"' json read LineNumberRestart

expect_in 0 'hrad
chata
idea' 'idea
chata
hrad' collate sort --lang cs
expect 0 '1552 1616
16 0
æ' collate key Æ
expect 0 'Ch' collate heading chléb --lang cs-CZ
expect 0 'C' collate heading chléb
expect 0 'none' collate heading '   '
expect 0 '1234.5' number parse '1.234,5' --lang de-DE
expect 0 'none' number parse '1,23' --lang en
expect 0 '-7' number parse '− 7'
expect 0 '1234,50' number format 1234.5 --lang de
expect 0 '2.67' number format 2.675
expect 0 '.' number separator de-CH
expect 0 ',' number separator fr-CA
expect 0 '.' number separator

expect 0 'doc.html#sec' link target 'HYPERLINK "doc.html#x" \l "#sec"'
expect 0 'none' link target 'PAGE'
expect 0 '[["HYPERLINK",false],["a \"b\"",true]]' link args 'HYPERLINK "a \"b\""'
expect 0 'safe' link safe ' https:page '
expect 0 'unsafe' link safe 'java	script:x'
expect 0 '{"kind":"checkBox","name":"C","size":10.0,"checked":false}' form parse '<w:name w:val="C"/><w:checkBox><w:size w:val="20"/><w:default w:val="1"/><w:checked w:val="0"/></w:checkBox>'
expect 0 '{"kind":"dropDown","name":"","entries":["A&B","x"],"selected":1}' form parse '<w:ddList><w:result w:val="1"/><w:listEntry w:val="A&amp;B"/><w:listEntry w:val="x"/></w:ddList>'
expect 0 '{"kind":"textInput","name":"","maxLength":null}' form parse '<w:textInput><w:maxLength w:val="0"/></w:textInput>'
expect 0 'none' form parse '<w:ffData/>'

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
# One central directory header and an end record that declares three entries.
printf 'PK\001\002' > "$dir/three.zip"
head -c 42 /dev/zero >> "$dir/three.zip"
printf 'PK\005\006\000\000\000\000\003\000\003\000\056\000\000\000\000\000\000\000\000\000' >> "$dir/three.zip"
expect 0 'ok' guard zip "$dir/three.zip"
expect 1 'error: the package declares 3 entries, more than 2' guard zip "$dir/three.zip" --max 2
printf 'not a container' > "$dir/plain"
expect 0 'ok' guard cfb "$dir/plain"
expect 1 "error: cannot open $dir/missing" guard cfb "$dir/missing"

if [ "$failures" -ne 0 ]; then
    echo "$failures probe check(s) failed"
    exit 1
fi
echo "all probe checks passed"
