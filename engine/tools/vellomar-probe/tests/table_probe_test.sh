#!/bin/sh
# Runs vellomar-probe's table family and the table records' JSON forms on a table of inputs
# and compares what it prints and its exit status.
# Usage: table_probe_test.sh PATH_TO_PROBE
. "$(dirname "$0")/expect.sh"

nl='
'
row='{"grid":[9,9,9,9,9,9],"rows":[{"props":{"gridBefore":2},"cells":[{"blocks":[]},{"props":{"span":3},"blocks":[]}]}]}'

expect 0 '1 rows, 1 columns of 400.0' '' table new 0 0 400 --count-rows
expect 0 '2 rows, 63 columns of 10.0' '' table new 2 100 630 --count-rows
expect 0 '32767 rows, 3 columns of 6.0' '' table new 40000 3 12 --count-rows
expect 0 '1 rows, 2 columns of 6.0' '' table new 1 2 nan --count-rows
expect 1 '' '' table new 1 x 10
expect 0 '0.0 0.0 1584.0 12.5' '' table dist-from-text '[0, -3, 2000, 12.5]'
expect 1 '' '' table dist-from-text '[1, 2, 3]'
expect 0 "cell 0: column 2${nl}cell 1: column 3${nl}column 0: none${nl}column 1: none${nl}column 2: 0${nl}column 3: 1${nl}column 4: 1${nl}column 5: 1" "$row" table grid - 0
expect 1 '' "$row" table grid - 1
expect 1 '' '{"rows":[]}' table grid - 0
expect 2 '' '' table nothing

expect 0 '{"hRel":"column","vRel":"column","x":0.0,"y":0.0,"hAlign":null,"vAlign":null,"dist":[0.0,0.0,0.0,0.0],"overlap":false}' '{}' json read TableFloat
expect 0 '{"headerRow":true,"totalRow":true,"bandedRows":true,"firstColumn":true,"lastColumn":false,"bandedColumns":false}' '{"totalRow":true}' json read TableLook
expect 0 '{"height":null,"heightRule":"exact","header":false,"cantSplit":false,"gridBefore":2}' '{"heightRule":{"exact":null},"gridBefore":2}' json read RowProps
expect 0 '{"width":null,"span":0,"vmerge":"none","shading":null,"borders":null,"margins":null,"textDirection":"horizontal","noWrap":false}' '{}' json read CellProps
expect 0 '{"media":"m","size":[0.0,0.0],"repeat":"none","align":[0.0,0.0]}' '{"media":"m"}' json read CellPicture
expect 0 '"down"' '{"down":null}' json read TextDirection
expect 0 '"stacked"' '"stacked"' json read TextVert
expect 1 '' '"wordArtVert"' json read TextVert
expect 1 '' '{"rows":[]}' json read Table
expect 0 '6' '"down"' json read TextDirection --as count

[ "$failures" = 0 ] || { echo "$failures failure(s)"; exit 1; }
echo "all table probe checks passed"
