#!/bin/sh
# Runs `vellomar-probe math` on LaTeX math and on equation editing (latex, to-latex,
# latex-roundtrip, edit, actions, caret) and compares what it prints and its exit status.
# Usage: math_edit_probe_test.sh PATH_TO_PROBE
. "$(dirname "$0")/../../../../tests/support/probe_expect.sh"

tab=$(printf '\t')
frac='[["frac","bar",[["run","a"]],[["run","b"]]]]'
frac_json='[{"t":"frac","kind":"bar","num":[{"t":"run","text":"a"}],"den":[{"t":"run","text":"b"}]}]'

expect 0 "$frac_json" '' math latex '\frac{a}{b}'
expect 0 '[{"t":"run","text":"\\foox"}]' '' math latex '\foo{x}'
expect 0 '\frac{a}{b}' '' math to-latex "$frac"
expect 0 '{x}_{i}' '[["script","sub",[["run","x"]],[["run","i"]],[]]]' math to-latex -
expect_err 1 'error: invalid length 2, expected struct variant MNode::Frac with 3 elements at line 1 column 29' math to-latex '[["frac","bar",[["run","a"]]]]'
expect_sh 0 "a\\foo${tab}literal \\foo
\\sin^2 x${tab}changed {\\sin }^{2}{x}
1 literal, 1 changed" 'printf "%s\n" "a\\foo" "\\sin^2 x" "x" | "$probe" math latex-roundtrip - | sed "s/	[0-9]* us\$//"'

expect 0 "0${tab}frac.skewed${tab}Change to Skewed Fraction
0${tab}frac.linear${tab}Change to Linear Fraction
0${tab}frac.noBar${tab}Remove Fraction Bar
0${tab}remove${tab}Remove Fraction" '' math actions "$frac" '{"path":[[0,1]],"off":0}'
expect 0 '' '' math actions "$frac" '[[],1]'
expect_err 1 'error: trailing characters at line 1 column 9' math actions "$frac" '[[], 1, 2]'

expect 0 '{"path":[],"off":0}' '{"nodes":[["run","ab"]],"caret":{"path":[[0,0]],"off":9}}' math caret -
expect 0 '{"path":[[0,1]],"off":1}' "{\"nodes\":$frac,\"caret\":[[[0,1]],7]}" math caret -
expect_err 1 'error: invalid value: integer `-1`, expected u64 at line 1 column 18' math caret '{"caret":{"off":-1}}'

script='{"steps":[{"do":"key","text":"a"},{"do":"key","text":"/"},{"do":"key","text":"b"},{"do":"key","text":" "},{"do":"move","name":"left"},{"do":"backspace"},{"do":"move","name":"up"},{"do":"action","level":0,"name":"remove"}]}'
expect 0 "[{\"t\":\"run\",\"text\":\"a\"}]${tab}{\"path\":[],\"off\":1}
[{\"t\":\"run\",\"text\":\"a/\"}]${tab}{\"path\":[],\"off\":2}
[{\"t\":\"run\",\"text\":\"a/b\"}]${tab}{\"path\":[],\"off\":3}
$frac_json${tab}{\"path\":[],\"off\":1}
$frac_json${tab}{\"path\":[[0,1]],\"off\":1}
[{\"t\":\"frac\",\"kind\":\"bar\",\"num\":[{\"t\":\"run\",\"text\":\"a\"}],\"den\":[]}]${tab}{\"path\":[[0,1]],\"off\":0}
[{\"t\":\"frac\",\"kind\":\"bar\",\"num\":[{\"t\":\"run\",\"text\":\"a\"}],\"den\":[]}]${tab}{\"path\":[[0,0]],\"off\":0}
[{\"t\":\"run\",\"text\":\"a\"}]${tab}{\"path\":[],\"off\":0}" "$script" math edit -
expect 0 "[{\"t\":\"run\",\"text\":\"a\"}]${tab}{\"path\":[],\"off\":1}${tab}none" \
    '{"nodes":[["run","a"]],"caret":[[],1],"steps":[{"do":"build-up","latex":true}]}' math edit -
expect_err 1 'error: unknown step frob' math edit '{"steps":[{"do":"frob"}]}'
expect 2 '' '' math edit

finish "math edit"
