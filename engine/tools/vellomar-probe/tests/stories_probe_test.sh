#!/bin/sh
# Runs `vellomar-probe doc run` over a small document with a text-box chain, a note, a
# header, fields and permission ranges, and checks one result line per operation.
# Usage: stories_probe_test.sh PATH_TO_PROBE
. "$(dirname "$0")/../../../../tests/support/probe_expect.sh"

nl='
'
cat > "$work/doc.json" <<'JSON'
{"body":[{"kind":"para","text":"a\uFFFC\uFFFC","runs":[{"len":7}],"objects":[{"type":"shape","w":10,"h":20,"story":3,"extra":{"id":7}},{"type":"noteRef","id":2,"kind":"footnote"}]},
{"kind":"para","text":"\uFFFCx\uFFFC\uFFFC","runs":[{"len":10}],"objects":[{"type":"permStart","id":1,"group":"Everyone","editor":""},{"type":"fieldEnd"},{"type":"fieldEnd"}]},
{"kind":"table","grid":[1,1],"rows":[{"cells":[{"blocks":[{"kind":"table","grid":[1],"rows":[{"cells":[{"blocks":[{"kind":"para","text":"deep","runs":[]}]}]}]}]},{"blocks":[{"kind":"para","text":"side","runs":[]}]}]}]}],
"lastSection":{"headers":{"default":5}},
"parts":{"2":{"kind":"footnote","blocks":[{"kind":"para","text":"note","runs":[]}]},
"3":{"kind":"textBox","blocks":[{"kind":"para","text":"one two","runs":[]}],"body":{"next":4}},
"4":{"kind":"textBox","blocks":[{"kind":"para","text":"u","runs":[]}]},
"5":{"kind":"header","blocks":[{"kind":"para","text":"\uFFFC","runs":[{"len":3}],"objects":[{"type":"shape","w":1,"h":1,"story":4}]}]},
"6":{"kind":"textBox","blocks":[{"kind":"para","text":"orphan","runs":[]}]}}}
JSON

cat > "$work/ops.json" <<'JSON'
[{"op":"counted_stories"},
{"op":"shown_stories"},
{"op":"text_box_chains"},
{"op":"text_box_chain","id":4},
{"op":"text_box_sizes","ids":[3,4,9]},
{"op":"text_box_anchor","id":4},
{"op":"reachable","roots":[{"part":5}],"finder":"text_boxes"},
{"op":"notes_in_text_box","id":3},
{"op":"story_word_count","story":{"part":3}},
{"op":"next_shape_id"},
{"op":"field_ranges"},
{"op":"past_field_ends","pos":{"story":"body","path":[1],"off":4}},
{"op":"perm_ranges"},
{"op":"table_height","path":[2]},
{"op":"fit_tables","path":[2],"limit":0},
{"op":"order","a":{"story":{"part":2},"path":[0],"off":0},"b":{"story":"body","path":[5],"off":1}},
{"op":"insert_object","pos":{"story":"body","path":[1],"off":2},"object":{"type":"fieldStart"}},
{"op":"insert_object","pos":{"story":"body","path":[1],"off":0},"object":{"type":"fieldStart"}},
{"op":"balance_field_ranges"},
{"op":"convert_notes","footnotes":true,"endnotes":false},
{"op":"prune_text_boxes"},
{"op":"nope"},
{"op":"text_box_chain"}]
JSON

want='["body",{"part":3},{"part":2}]
["body",{"part":3},{"part":2},{"part":5}]
[[3,4]]
[3,4]
{"3":[10.0,20.0],"4":[1.0,1.0]}
{"story":{"part":5},"path":[0],"off":3}
[{"part":5},{"part":4}]
[]
2
8
[]
{"story":"body","path":[1],"off":10}
[{"id":1,"group":"Everyone","editor":"","everyone":true,"start":{"story":"body","path":[1],"off":3},"end":{"story":"body","path":[2,0,1,0],"off":4}}]
2
[{"kind":"para","text":"deep","runs":[]},{"kind":"para","text":"side","runs":[]}]
[{"story":"body","path":[5],"off":1},{"story":{"part":2},"path":[0],"off":0}]
error: offset 2 is not a character boundary in the paragraph
{"story":"body","path":[1],"off":3}
1
1
1
error: unknown operation nope
error: missing "id"'
expect 0 "$want" '' doc run "$work/doc.json" "$work/ops.json" --write "$work/out.json"

# The saved document holds the changes: the endnote, the new field start paired with the
# first field end (the second end was a stray and is gone), and no orphan text box.
cat > "$work/after.json" <<'JSON'
[{"op":"counted_stories"},{"op":"text_box_chain","id":3},{"op":"field_ranges"}]
JSON
expect 0 '["body",{"part":3},{"part":2}]
[3,4]
[{"instr":"","locked":false,"start":{"story":"body","path":[1],"off":0},"end":{"story":"body","path":[1],"off":7},"depth":0}]' '' doc run "$work/out.json" "$work/after.json"
case "$(cat "$work/out.json")" in
    *'"endnote"'*) ;;
    *) echo "FAIL: the converted note was not saved"; failures=$((failures + 1)) ;;
esac

expect 1 '' '' doc run "$work/doc.json" "$work/missing.json"
printf '{"op":"next_shape_id"}' > "$work/object.json"
expect 1 '' '' doc run "$work/doc.json" "$work/object.json"
expect 2 '' '' doc run "$work/doc.json"

[ "$failures" -eq 0 ] || exit 1
