#!/bin/sh
# Runs `vellomar-probe doc ranges`, `doc controls`, the range operations of `doc run` and
# `fragment block-cost` over small documents with content controls, bookmarks and a
# table, and checks what they print.
# Usage: ranges_probe_test.sh PATH_TO_PROBE
. "$(dirname "$0")/../../../../tests/support/probe_expect.sh"

nl='
'
# Paragraph 0 holds control A around "bc"; paragraph 1 a stray end; the table opens T,
# which nothing closes; paragraph 3 a bookmark.
cat > "$work/doc.json" <<'JSON'
{"body":[{"kind":"para","text":"a\uFFFCbc\uFFFC","runs":[{"len":9}],"objects":[{"type":"controlStart","control":{"tag":"A"}},{"type":"controlEnd"}]},
{"kind":"para","text":"\uFFFCx","runs":[{"len":4}],"objects":[{"type":"controlEnd"}]},
{"kind":"table","grid":[1],"rows":[{"cells":[{"blocks":[{"kind":"para","text":"in","runs":[]}]}]}],"controls":{"open":[{"tag":"T"}],"close":0}},
{"kind":"para","text":"y\uFFFC","runs":[{"len":4}],"objects":[{"type":"bookmarkStart","name":"bm"}]}]}
JSON

expect_sh 0 "{\"start\":{\"path\":[0],\"off\":1},\"end\":{\"path\":[0],\"off\":6},\"depth\":0,\"contentStart\":{\"path\":[0],\"off\":4}}
{\"orphan\":{\"path\":[1],\"off\":0}}
{\"tableOrphan\":{\"path\":[2]},\"index\":0,\"opening\":true}" "\"\$probe\" doc ranges $work/doc.json | head -n 3"
# Balancing repairs a copy that has orphans, and keeps the very blocks of one without.
expect_sh 0 '{"samePointers":false}' "\"\$probe\" doc ranges $work/doc.json --same-pointers | tail -n 1"
printf '%s' '{"body":[{"kind":"para","text":"\uFFFCx","runs":[{"len":4}],"objects":[{"type":"controlEnd"}]}]}' > "$work/stray.json"
expect_sh 0 '{"orphan":{"path":[0],"off":0}}
{"balanced":[{"kind":"para","text":"x","runs":[{"len":1}]}]}' "\"\$probe\" doc ranges $work/stray.json"
printf '%s' '{"body":[{"kind":"para","text":"\uFFFCx\uFFFC","runs":[{"len":7}],"objects":[{"type":"controlStart","control":{}},{"type":"controlEnd"}]}]}' > "$work/paired.json"
expect_sh 0 '{"samePointers":true}' "\"\$probe\" doc ranges $work/paired.json --same-pointers | tail -n 1"

expect_sh 0 '{"story":"body","at":{"path":[0],"off":1},"tag":"A","ends":"both"}
{"story":"body","at":{"path":[0],"off":6},"ends":"both"}
{"story":"body","at":{"path":[1],"off":0},"ends":"end only"}
{"story":"body","at":{"path":[2]},"tag":"T","ends":"start only"}' "\"\$probe\" doc controls $work/doc.json"

cat > "$work/ops.json" <<'JSON'
[{"op":"control_at","pos":{"story":"body","path":[0],"off":4}},
{"op":"control_at","pos":{"story":"body","path":[0],"off":1}},
{"op":"control_text","index":0},
{"op":"fillable_controls"},
{"op":"bookmarks"},
{"op":"typing_pos","pos":{"story":"body","path":[3],"off":1}},
{"op":"paths_between","a":{"story":"body","path":[3],"off":0},"b":{"story":"body","path":[1],"off":0}},
{"op":"para_paths_in","a":{"story":"body","path":[0],"off":0},"b":{"story":"body","path":[1],"off":0}},
{"op":"whole_table","a":{"story":"body","path":[2,0,0,0],"off":0},"b":{"story":"body","path":[2,0,0,0],"off":2}},
{"op":"fragment_text","a":{"story":"body","path":[0],"off":0},"b":{"story":"body","path":[1],"off":4}},
{"op":"sole_equation","a":{"story":"body","path":[0],"off":0},"b":{"story":"body","path":[0],"off":8}},
{"op":"copy_block","path":[9]},
{"op":"copy_table_cells","path":[2],"rows":[3,4],"cols":[0,0]},
{"op":"insert_text","pos":{"story":"body","path":[1],"off":4},"text":"yz"},
{"op":"insert_text","pos":{"story":"body","path":[1],"off":1},"text":"q"},
{"op":"split_paragraph","pos":{"story":"body","path":[3],"off":1}},
{"op":"format_range","a":{"story":"body","path":[1],"off":3},"b":{"story":"body","path":[1],"off":6},"props":{"bold":true}},
{"op":"format_paragraphs","a":{"story":"body","path":[0],"off":0},"b":{"story":"body","path":[1],"off":0},"props":{"style":"Quote"}},
{"op":"restyle","name":"Quote","to":"Heading1"},
{"op":"remove_block","path":[4]},
{"op":"insert_block","path":[9],"block":{"kind":"para","text":"","runs":[]}},
{"op":"remove_orphans","markers":[[[1],0]],"tables":[[[2],0,true]]},
{"op":"set_story","story":{"part":7},"blocks":[]},
{"op":"normalize_runs"},
{"op":"nope"}]
JSON
# One result line per operation; the output holds text with U+FFFC and escaped line feeds,
# so it is compared byte for byte.
cat > "$work/want" <<'OUT'
{"tag":"A","start":{"story":"body","path":[0],"off":1},"end":{"story":"body","path":[0],"off":6},"depth":0,"contentStart":{"story":"body","path":[0],"off":4}}
null
"bc"
2
[{"name":"bm","pos":{"story":"body","path":[3],"off":1}}]
{"story":"body","path":[3],"off":1}
[[1],[2,0,0,0],[3]]
[[0]]
null
{"plain":"abc\nx","clipboard":"abc\nx"}
null
null
null
{"story":"body","path":[1],"off":6}
error: offset 1 is not a character boundary in the paragraph
{"story":"body","path":[4],"off":0}
true
true
1
{"kind":"para","text":"￼","runs":[{"len":3}],"objects":[{"name":"bm","type":"bookmarkStart"}]}
error: no paragraph at 9
2
error: no story Part(7)
true
error: unknown operation nope
OUT
expect_sh 0 same "\"\$probe\" doc run $work/doc.json $work/ops.json | cmp -s - $work/want && echo same"

printf '%s' '{"kind":"para","text":"","runs":[]}' > "$work/para.json"
expect 0 '{"cost":932,"holdsTextBox":false}' '' fragment block-cost "$work/para.json"
printf '%s' '{"kind":"para","text":"\uFFFC","runs":[{"len":3}],"objects":[{"type":"shape","w":1,"h":1,"story":3}]}' > "$work/shape.json"
expect 0 '{"cost":1679,"holdsTextBox":true}' '' fragment block-cost "$work/shape.json"
expect_err 2 'usage: vellomar-probe doc ranges FILE [--same-pointers]
       vellomar-probe doc controls FILE
       vellomar-probe fragment block-cost BLOCK.json' fragment nope

finish ranges
