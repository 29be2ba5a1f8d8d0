#!/bin/sh
# Runs vellomar-probe's section family and the section records' JSON forms on a table of
# inputs and compares what it prints and its exit status.
# Usage: section_probe_test.sh PATH_TO_PROBE
probe="$1"
failures=0
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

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

printf '{}' > "$dir/default.json"
printf '{"columns":{"count":3,"space":36},"rtl":true}' > "$dir/rtl.json"
printf '{"docGrid":{"type":"linesAndChars","linePitch":15.6,"charSpace":43008}}' > "$dir/grid.json"
printf '{"headers":{"first":4},"footers":{"even":1}}' > "$dir/a.json"
printf '{"headers":{"default":2,"first":3},"footers":{"default":5}}' > "$dir/b.json"
printf '{"pageW":"wide"}' > "$dir/bad.json"

expect 0 '0.0 468.0' section boxes "$dir/default.json"
expect 0 '336.0 132.0
168.0 132.0
0.0 132.0' section boxes "$dir/rtl.json"
expect 0 'line pitch: none
char pitch: none
chars per line: 39
lines per page: 36' section grid "$dir/default.json" --font 12
expect 0 'line pitch: 15.6
char pitch: 21.0
chars per line: 22
lines per page: 41' section grid "$dir/grid.json"
expect 0 '43008' section char-space-for 21 10.5
expect 0 '6445056' section char-space-for 2000 10.5
expect 0 '0' section char-space-for nan 10.5
expect 1 'error: not a pitch: wide' section char-space-for wide 10.5
expect 2 'usage: vellomar-probe section boxes SECTION.json
       vellomar-probe section grid SECTION.json [--font SIZE]
       vellomar-probe section char-space-for PITCH SIZE
       vellomar-probe section absorb A.json B.json' section boxes
case $("$probe" section boxes "$dir/bad.json" 2>&1) in
*'expected f32'*) ;;
*) echo "FAIL: a bad section file names the fault"; failures=$((failures + 1)) ;;
esac
got=$("$probe" section absorb "$dir/a.json" "$dir/b.json" | "$probe" json read SectionProps --as tree | tr ',' '\n' | grep -E '"(default|first|even)"' | tr '\n' ' ')
want='"footers":{"default":5 "even":1 "first":null} "headers":{"default":2 "even":null "first":4} '
if [ "$got" != "$want" ]; then
    echo "FAIL: absorb"
    echo "  want: $want"
    echo "  got:  $got"
    failures=$((failures + 1))
fi

expect_in 0 '{"count":2,"space":36.0,"separator":false,"widths":[]}' '[2]' json read Columns
expect_in 0 '{"type":"lines","linePitch":18.0,"charSpace":0}' '{"type":"lines"}' json read DocGrid
expect_in 0 '{"numStart":5}' '{"numStart":5,"pos":null}' json read NoteProps
expect_in 0 '{"pos":"docEnd","numFmt":"decimal","numStart":1,"numRestart":"continuous"}' '{"pos":"docEnd"}' json read NoteOptions
expect_in 0 '{"default":null,"first":3,"even":null}' '{"first":3}' json read HeaderSet --from tree
expect_in 0 '{"countBy":1,"start":0,"distance":0.0,"restart":"page"}' '{"start":0}' json read LineNumbering --from content
expect_in 0 '"down"' '{"down":null}' json read TextDirection
expect_in 0 '614' '{}' json read SectionProps --as count

printf '{}' > "$dir/watermark.json"
printf '{"size":[300,80]}' > "$dir/sized.json"
expect 0 '500.45 181.98' watermark frame "$dir/watermark.json" 612 792
expect 0 '300.00 80.00' watermark frame "$dir/sized.json" 612 792
expect 1 'error: not a page width: wide' watermark frame "$dir/watermark.json" wide 792
expect_in 0 '{"percent":150,"fit":null}' '{"percent":150}' json read Zoom
expect_in 1 'error: invalid length 1, expected struct Zoom with 2 elements at line 1 column 4' '[150]' json read Zoom
expect_in 0 '"textWidth"' '"textWidth"' json read ZoomFit
expect_in 0 '{"tabsFromIndent":false}' '[]' json read OdfLayout
expect_in 0 '{"media":"a.png","fill_type":"","title":""}' '{"media":"a.png"}' json read PagePicture
expect_in 0 '{"text":"COPY","font":"Aptos","color":[192,192,192],"diagonal":true,"semitransparent":true}' '["COPY"]' json read Watermark
expect_in 0 '654' '{}' json read Settings --as count

if [ "$failures" -ne 0 ]; then
    echo "$failures failure(s)"
    exit 1
fi
echo "all section probe checks passed"
