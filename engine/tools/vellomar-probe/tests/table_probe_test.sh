#!/bin/sh
# Runs vellomar-probe's table family and the table records' JSON forms on a table of inputs
# and compares what it prints and its exit status.
# Usage: table_probe_test.sh PATH_TO_PROBE
. "$(dirname "$0")/../../../../tests/support/probe_expect.sh"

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

# Structural edits on 2 × 2 tables of "a", "b", "c", "d".
cell() { printf '{"props":{"span":1,"vmerge":"%s"},"blocks":[{"kind":"para","text":"%s","runs":[]}]}' "$1" "$2"; }
printf '{"grid":[10,10],"rows":[{"cells":[%s,%s]},{"cells":[%s,%s]}]}' "$(cell none a)" "$(cell none b)" "$(cell none c)" "$(cell none d)" > "$work/t.json"
printf '{"grid":[10,10],"rows":[{"cells":[%s,%s]},{"cells":[%s,%s]}]}' "$(cell restart a)" "$(cell none b)" "$(cell continue c)" "$(cell none d)" > "$work/merged.json"
printf '[{"op":"vertical_extent","row":1,"cell":0},{"op":"split_cell_grid","row":0,"cell":0,"cols":1,"rows":3},{"op":"split_cell_grid","row":1,"cell":0,"cols":1,"rows":2},{"op":"vertical_extent","row":1,"cell":0}]' > "$work/split.json"
printf '[{"op":"delete_col","col":0},{"op":"delete_row","row":0}]' > "$work/delete.json"
printf '[{"op":"merge","top":0}]' > "$work/short.json"
printf '[{"op":"rotate"}]' > "$work/unknown.json"
props='{"style":null,"width":null,"widthPct":null,"align":null,"indent":null,"borders":null,"cellMargins":null,"fixed":false,"look":{"headerRow":true,"totalRow":false,"bandedRows":true,"firstColumn":true,"lastColumn":false,"bandedColumns":false},"shading":null,"caption":null}'
row() { printf '{"props":{"height":null,"heightRule":"auto","header":false,"cantSplit":false},"cells":[{"props":{"width":null,"span":1,"vmerge":"none","shading":null,"borders":null,"margins":null,"textDirection":"horizontal","noWrap":false},"blocks":[{"kind":"para","text":"%s","runs":[]}]}]}' "$1"; }

expect 0 "0 2${nl}false${nl}true${nl}1 1" '' table ops "$work/merged.json" "$work/split.json"
expect 0 "{\"props\":$props,\"grid\":[10.0],\"rows\":[$(row b),$(row d)]}${nl}{\"props\":$props,\"grid\":[10.0],\"rows\":[$(row d)]}" '' table ops "$work/t.json" "$work/delete.json"
expect 1 '' '' table ops "$work/t.json" "$work/short.json"
expect 1 '' '' table ops "$work/t.json" "$work/unknown.json"
expect 0 '1 2 found' '' table slice-bounds "$work/t.json" 0 1 1 1
expect 0 '5 8 none' '' table slice-bounds "$work/t.json" 0 1 5 7
expect 1 '' '' table slice-bounds "$work/t.json" 0 1 x 7

[ "$failures" = 0 ] || { echo "$failures failure(s)"; exit 1; }
echo "all table probe checks passed"
