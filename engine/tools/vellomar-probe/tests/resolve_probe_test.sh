#!/bin/sh
# Runs vellomar-probe's resolve and table families over the built-in gallery and small
# files, and compares what it prints and its exit status.
# Usage: resolve_probe_test.sh PATH_TO_PROBE
. "$(dirname "$0")/../../../../tests/support/probe_expect.sh"

printf '{}' >"$work/none.json"
printf '{"indentLeftChars":2}' >"$work/chars.json"
printf '{"styles":[{"id":"Normal","chr":{"bold":true}}]}' >"$work/sheet.json"

# pick KEY FILE-OR-ARGS: one key of the resolved record.
pick() { key="$1"; shift; echo "\"\$probe\" $* | grep -o '\"$key\":[^,}]*'"; }

expect_sh 0 '"indentLeft":40.0' "$(pick indentLeft resolve para --sheet builtin --para-style Heading1 "$work/chars.json")"
expect_sh 0 '"spaceAfter":8.0' "$(pick spaceAfter resolve para --sheet builtin "$work/none.json")"
expect_sh 0 '"autoSpaceDe":true' "$(pick autoSpaceDe resolve para --sheet builtin "$work/none.json")"
expect_sh 0 '"spaceBefore":0.0' "$(pick spaceBefore resolve para --sheet builtin --nan spaceBefore "$work/none.json")"
expect_sh 0 '"size":11.0' "$(pick size resolve char --sheet builtin --nan size "$work/none.json")"
expect_sh 0 '"size":20.0' "$(pick size resolve char --sheet builtin --para-style Heading1 "$work/none.json")"
expect_sh 0 '"bold":true' "$(pick bold resolve char --sheet "$work/sheet.json" "$work/none.json")"
expect_sh 0 '"color":{"Rgb":[255' "$(pick color resolve char --sheet builtin --table-style GridTable4AccentBlue --look all --cell 0,1 --rows 3 --cols 3 "$work/none.json")"
expect_sh 0 '"color":"Auto"' "$(pick color resolve char --sheet builtin --table-style GridTable4AccentBlue --look none --cell 0,1 --rows 3 --cols 3 "$work/none.json")"
expect_err 1 'error: no float field sz; expected one of size, spacing, scale, position, kern, sizeCs' resolve char --sheet builtin --nan sz "$work/none.json"
expect_err 1 'error: no table style Normal' resolve para --sheet builtin --table-style Normal --look all --cell 0,0 --rows 1 --cols 1 "$work/none.json"
expect_err 1 'error: --look, --cell, --rows and --cols are needed together' resolve para --sheet builtin --table-style TableGrid "$work/none.json"

expect_err 0 'wholeTable band2Vert lastCol firstRow neCell
709' table parts --look all --bands 1,1 --rows 3 --cols 3 --cell 0,2
expect_err 0 'wholeTable firstCol firstRow nwCell
1185' table parts --look all --bands 1,1 --rows 1 --cols 1 --cell 0,0
expect_err 0 'wholeTable band1Horz
9' table parts --look bandedRows --bands 1,0 --rows 4 --cols 1 --cell 0,0
expect_err 0 'wholeTable
1' table parts --look bandedRows --rows 4 --cols 1 --cell 1,0
expect_err 1 'error: unknown look headerRow,bogus' table parts --look headerRow,bogus --rows 3 --cols 3 --cell 0,0
expect_err 1 'error: cells, counts and spans are whole numbers (--cell R,C)' table parts --look all --rows 3 --cols 3 --cell 0
expect_err 0 '{"top":{"style":"single","width":0.5,"color":[21,96,130],"space":0.0},"left":null,"bottom":null,"right":null,"between":null,"inside_v":null}' table part-borders --sheet builtin --table-style ListTable3AccentBlue --look all --rows 3 --cols 3 --cell 2,1
expect_err 1 'error: no table style Nope' table part-borders --sheet builtin --table-style Nope --look all --rows 3 --cols 3 --cell 0,0

finish resolve
