#!/bin/sh
# The shared interface state families: recent entries, the click history, the read-PDF
# button's open plan and the theme mode.
# Usage: ui_state_test.sh PATH_TO_PROBE
. "$(dirname "$0")/../../../../tests/support/probe_expect.sh"

nl='
'
entry() { printf '{"id":"%s","uri":"%s","title":"%s","description":"","historyType":"file","clickDate":"2024-01-01T00:00:00.000"}' "$1" "$2" "$3"; }
entries="[$(entry /home/u/A/x.pdf 'file:///home/u/A/x%20y.pdf' x),$(entry r /home/u/AB/z z),$(entry a /home/u/A a)]"

# Renames follow folders and keep URIs with their escapes; a sibling sharing a prefix stays.
expect 0 "[$(entry /home/u/B/x.pdf 'file:///home/u/B/x%20y.pdf' x),$(entry r /home/u/AB/z z),$(entry a /home/u/B B)]" "$entries" recent rename /home/u/A /home/u/B
expect 0 "$entries" "$entries" recent rename /home/u/A /home/u//A/
expect 0 "[$(entry r /home/u/AB/z z)]" "$entries" recent forget /home/u/A
expect 1 'error: "title" is not text' '[{"id":"x","uri":"","title":1}]' recent forget /x
expect 2 '' '' recent rename /only-one

# The click history: the stored list's length, then both histories newest first.
expect 0 '1' '' history --data-dir "$work/d" click r1 'UU 1' https://x/1.pdf
expect 0 '2' '' history --data-dir "$work/d" click r2 'UU 2' ''
expect 0 '2' '' history --data-dir "$work/d" click r1 'UU 1' https://x/1.pdf
expect_sh 0 "r1${nl}r2" '"$probe" history --data-dir '"$work/d"' show | sed "s/.*\"id\":\"\([^\"]*\)\".*/\1/"'

# The theme: dark until light is stored; a toggle stores the new mode.
expect 0 "stored none${nl}effective dark" '' theme --data-dir "$work/t" show
expect 0 "stored light${nl}effective light" '' theme --data-dir "$work/t" toggle
expect 0 "stored light${nl}effective light" '' theme --data-dir "$work/t" show

# The read-PDF button: its label, fallback link and the calls of its two actions.
printf '%s' '{"id":"r1","title":"T","title_only":"t","abbr":"UU 5","link_preview":"https://x/p.pdf","link_download":[["f","https://x/f.pdf"]]}' > "$work/reg.json"
expect 0 "label Read UU 5${nl}fallback https://x/f.pdf${nl}openDocument id=r1 page=1 link=https://x/p.pdf fallback=https://x/f.pdf policy=focusExisting tabName=UU 5 source=none${nl}navigate dismissNarrowOverlay=false${nl}openPdfDetail id=r1 title=UU 5 link=https://x/p.pdf" '' open plan "$work/reg.json"
expect 0 "label Read UU 5${nl}fallback https://x/f.pdf${nl}openDocument id=r1 page=1 link=https://x/p.pdf fallback=none policy=reuseMostRecent tabName=none source=none${nl}navigate dismissNarrowOverlay=false${nl}openPdfDetail id=r1 title=UU 5 link=https://x/p.pdf" '' open plan "$work/reg.json" --page 0
printf '%s' '{"id":"r2","title":"Full","title_only":"","abbr":"","link_download":[["one"]]}' > "$work/bare.json"
expect 0 "label Read ${nl}fallback none${nl}openDocument id=r2 page=1 link=none fallback=none policy=focusExisting tabName= source=none${nl}navigate dismissNarrowOverlay=false${nl}openPdfDetail id=r2 title=Full link=none" '' open plan "$work/bare.json"

finish "ui state"
