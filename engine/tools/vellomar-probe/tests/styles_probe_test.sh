#!/bin/sh
# Runs vellomar-probe's styles and numbering families on small files and compares what it
# prints and its exit status.
# Usage: styles_probe_test.sh PATH_TO_PROBE
. "$(dirname "$0")/../../../../tests/support/probe_expect.sh"

printf '{"styles":[{"id":"A","name":"Heading 1"},{"id":"B","basedOn":"A","next":"B"},{"id":"C","basedOn":"B","next":"B"},{"id":"Heading1"}]}' >"$work/sheet.json"
printf '{"abstracts":[{"id":0,"levels":[{},{"format":"none","start":4}]}],"nums":[{"id":1,"abstractId":0}]}' >"$work/num.json"
printf '[{"start":3}]' >"$work/levels.json"

expect_err 0 'A
B
C' styles chain C --sheet "$work/sheet.json"
expect_err 0 'Heading11' styles new-id 'Heading 1' --sheet "$work/sheet.json"
expect_sh 0 'A' "\"\$probe\" styles find 'HEADING 1' --sheet $work/sheet.json | cut -c8"
expect_err 1 'error: no style Nope' styles find Nope --sheet "$work/sheet.json"
expect_sh 0 '"basedOn":"A","next":null' "\"\$probe\" styles remove B --sheet $work/sheet.json | tail -n1 | grep -o '\"basedOn\":\"A\",\"next\":null'"
expect_err 0 'false' numbering shows-label 1 1 --numbering "$work/num.json"
expect_err 0 'true' numbering shows-label 1 0 --numbering "$work/num.json"
expect_err 1 'error: no level 2 in list 1' numbering level 1 2 --numbering "$work/num.json"
expect_sh 0 '2
[[0,1],[1,4]]' "\"\$probe\" numbering restart 1 --numbering $work/num.json | sed -e '2s/.*\"startOverrides\":\(.*\)}]}/\1/'"
expect_sh 0 '2' "\"\$probe\" numbering add-levels $work/levels.json --numbering $work/num.json | head -n1"
expect_sh 0 '"text"' "printf '{}' | \"\$probe\" json read Level | grep -o '\"text\"'"
expect_sh 1 'error: unknown variant `Paragraph`, expected one of `paragraph`, `character`, `table`, `numbering` at line 1 column 19' "printf '{\"kind\":\"Paragraph\"}' | \"\$probe\" json read Style"
printf '{"abstracts":[{"id":0,"levels":[{},{"text":"%%1.%%2."}]}],"nums":[{"id":1,"abstractId":0}]}' >"$work/two.json"
printf '{}' >"$work/empty.json"
expect_err 0 '1. | 1.1. | 1.2. | 2. | 2.1. | -' numbering labels "$work/two.json" '1:0 1:1 1:1 1:0 1:1 5:0'
expect_err 0 '2 0' numbering template-levels '%3-%1-%3'
expect_err 0 'III.d)' numbering render '%1.%2)' --values 3,4 --formats upperRoman,lowerLetter
expect_err 0 '%3' numbering render '%%1' --values 3
expect_err 1 'error: unknown list kind Bullet' numbering levels-for Bullet
expect_sh 0 '"%1.%2.%3.","align":"left","indent":68.0,"hanging":32.0' "\"\$probe\" numbering levels-for legal | grep -o '\"%1.%2.%3.\",\"align\":\"left\",\"indent\":68.0,\"hanging\":32.0'"
expect_sh 0 '1' "\"\$probe\" numbering add-list numbered --numbering $work/empty.json | head -n1"
expect_sh 2 '' "\"\$probe\" styles chain C 2>/dev/null"
expect_sh 0 '54 Normal TableGrid TableNormal ListTable3AccentPurple' "\"\$probe\" styles builtin --ids | awk 'NR==1||NR==43||NR==44{s=s\" \"\$0} END{printf \"%d%s %s\", NR, s, \$0}'"
expect_err 0 '{"id":"TOC2","name":"TOC 2","kind":"paragraph","basedOn":"Normal","next":"Normal","linked":null,"para":{"indentLeft":12.0,"spaceAfter":5.0},"chr":{},"priority":39,"quick":false,"hidden":false,"builtin":true,"table":null}' styles builtin --name TOC2
expect_err 1 'error: no built-in style Heading10' styles builtin --name Heading10
expect_sh 0 '"id":"NoSpacing"' "\"\$probe\" styles builtin | grep -o '\"id\":\"NoSpacing\"'"
printf '{"styles":[{"id":"Heading1","name":"Heading 1","builtin":true}]}' >"$work/imported.json"
expect_sh 0 '"priority":10,"quick":true' "\"\$probe\" styles merge-gallery $work/imported.json | grep -o '\"priority\":[0-9]*,\"quick\":[a-z]*' | head -n1"
expect_sh 0 '17' "\"\$probe\" styles merge-gallery $work/imported.json | grep -o '\"builtin\":' | wc -l"
expect_err 1 "error: cannot open $work/nothing.json" styles merge-gallery "$work/nothing.json"

finish styles
