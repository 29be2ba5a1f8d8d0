#!/bin/sh
# Runs vellomar-probe's text, sym and codepage families and the document text commands on
# a table of inputs and compares what it prints and its exit status.
# Usage: text_probe_test.sh PATH_TO_PROBE
. "$(dirname "$0")/../../../../tests/support/probe_expect.sh"

nl='
'

# Boundaries (texts are JSON strings).
expect 0 '0 5' '' text word-at '"foo  bar"' 1
expect 0 '0' '' text word-start '"foo bar"' 4
expect 0 '4' '' text word-end '"foo bar"' 0
expect 0 '0 3' '' text sentence-at '"a. b"' 2
expect 0 '3' '' text next '"a\r\nb"' 1
expect 0 '0' '' text prev '"e\u0301"' 3
expect 0 '6' '' text backspace '"\u0915\u094d\u0937"' 9
expect 0 '0' '' text backspace '"\ud83d\udc4d\ud83c\udffd"' 8
expect 1 '' '' text next 'foo' 1
expect 1 '' '' text next '"foo"' -1
expect 2 '' '' text nope '"foo"' 1

# Layout helpers and counts.
expect 0 '[0,1,2,4]' '' text clusters '"ab\r\nc"'
expect 0 '[6]' '' text myanmar-breaks '"\u1000\u102c\u1000"'
expect 0 "first_strong_is_rtl true${nl}has_rtl true" '' text rtl '"123 \u05e9"'
expect 0 "chars 12${nl}chars_no_spaces 11${nl}words 2" '' text count '"Hello, world"'

# Symbol fonts and code pages.
expect 0 'U+03B1' '' sym char '"Symbol"' U+F061
expect 0 'U+263A' '' sym char '" wingdings "' 74
expect 0 'none' '' sym char '"Arial"' 97
expect 0 '"☺Ā"' '' sym map '"Wingdings"' '"\uf04a\u0100"'
expect 0 '"J"' '' sym map '"Arial"' '"J"'
expect 0 'U+20AC' '' codepage cp1252 0x80
expect 0 'U+0081' '' codepage cp1252 0x81
expect 0 'U+0410' '' codepage windows 1251 0xC0
expect 0 'U+FFFD' '' codepage code-page 857 0xD5
expect 0 'U+00C7' '' codepage oem 1252 0x80
expect 0 'U+263A' '' codepage oem 437 1
expect 0 'false' '' codepage is-text 65001
expect 1 '' '' codepage oem 437 256

# Documents: story text in three views, words, fields and note options.
doc='{"body":[
 {"kind":"para","text":"a\ufffcb\ufffc","runs":[{"len":1},{"len":7,"props":{"del":0}}],
  "objects":[{"type":"fieldStart","instr":"X","locked":false},{"type":"fieldEnd"}]},
 {"kind":"table","grid":[1,1],"rows":[{"cells":[{"blocks":[{"kind":"para","text":"in","runs":[]},{"kind":"para","text":"cell","runs":[]}]},
  {"blocks":[{"kind":"para","text":"\uf061","runs":[{"len":3,"props":{"symFont":"Symbol"}}]}]}]}]},
 {"kind":"para","text":"\ufffc","runs":[],"objects":[{"type":"fieldEnd"}]}],
 "parts":{"3":{"kind":"header","blocks":[{"kind":"para","text":"head","runs":[]}]}}}'
tab='	'
pua=$(printf '\357\201\241') # U+F061, the Symbol font's alpha
# The last paragraph is empty; the shell drops the line feed before it.
expect 0 "ab${nl}in cell${tab}${pua}" "$doc" doc text - --view plain
expect 0 "ab${nl}in cell${tab}α" "$doc" doc text --view shown
expect 0 "a${nl}in cell${tab}${pua}" "$doc" doc text --view final
expect 0 "head" "$doc" doc text --view plain --story 3
expect 0 "" "$doc" doc text --view plain --story 9
expect 1 "" "$doc" doc text --view loud
expect 0 "3" "$doc" doc words
expect 0 '{"instr":"X","locked":false,"start":{"path":[0],"off":1},"end":{"path":[0],"off":5},"depth":0}
{"unmatched":{"path":[2],"off":0}}' "$doc" doc fields
expect 0 '{"pos":"docEnd","numFmt":"lowerRoman","numStart":1,"numRestart":"continuous"}' "$doc" \
    doc note-options --section 0 --kind endnote
expect 1 '' "$doc" doc note-options --section 1 --kind endnote
expect 1 '' "$doc" doc note-options --section 0 --kind sidenote
expect 2 '' "$doc" doc fields --story

[ "$failures" -eq 0 ] || exit 1
