#!/bin/sh
# The detail panel family: the tab controller, the panel interface and the dialog of narrow
# windows, driven one action per line. Runs offscreen.
# Usage: detail_tabs_test.sh PATH_TO_PROBE
. "$(dirname "$0")/../../../../tests/support/probe_expect.sh"

nl='
'

# A wide window: the side panel widens for the first tab only, failures are values.
script='open-regulation 42 "UU 42"
open-web https://www.example.com/x
open-web ftp://x
open-regulation "  "
cycle -1
rename web:https://www.example.com/x "Example Page"
open-web https://www.example.com/x
drag -100
close reg:42
close reg:42'
expect 0 "OpenedNew id=reg:42 title=UU 42
tabs=[reg:42] active=reg:42 width=520 dialog=hidden
OpenedNew id=web:https://www.example.com/x title=example.com
tabs=[reg:42,web:https://www.example.com/x] active=web:https://www.example.com/x width=520 dialog=hidden
OpenFailed \"Only http(s) links can open in the panel.\"
tabs=[reg:42,web:https://www.example.com/x] active=web:https://www.example.com/x width=520 dialog=hidden
OpenFailed \"A regulation id is required.\"
tabs=[reg:42,web:https://www.example.com/x] active=web:https://www.example.com/x width=520 dialog=hidden
cycled
tabs=[reg:42,web:https://www.example.com/x] active=reg:42 width=520 dialog=hidden
renamed
tabs=[reg:42,web:https://www.example.com/x] active=reg:42 width=520 dialog=hidden
FocusedExisting id=web:https://www.example.com/x title=Example Page
tabs=[reg:42,web:https://www.example.com/x] active=web:https://www.example.com/x width=520 dialog=hidden
width 620
tabs=[reg:42,web:https://www.example.com/x] active=web:https://www.example.com/x width=620 dialog=hidden
closed
tabs=[web:https://www.example.com/x] active=web:https://www.example.com/x width=620 dialog=hidden
not open
tabs=[web:https://www.example.com/x] active=web:https://www.example.com/x width=620 dialog=hidden" "$script" detail-tabs run

# A narrow window: one dialog for several reveals; dismissing it closes every tab.
script='open-web https://a.org
open-tab start
turn
dismiss
open-tab regulation id=reg:9 title=Nine regulationId=9
turn
navigate /docs
open-file /nonexistent/file.pdf'
expect 0 "OpenedNew id=web:https://a.org title=a.org
tabs=[web:https://a.org] active=web:https://a.org width=700 dialog=shown
OpenedNew id=start title=Start
tabs=[web:https://a.org,start] active=start width=700 dialog=shown
turned
tabs=[web:https://a.org,start] active=start width=700 dialog=shown
dismissed
tabs=[] active=none width=700 dialog=hidden
OpenedNew id=reg:9 title=Nine
tabs=[reg:9] active=reg:9 width=700 dialog=shown
turned
tabs=[reg:9] active=reg:9 width=700 dialog=shown
location /docs
tabs=[] active=none width=700 dialog=hidden
OpenFailed \"File not found: /nonexistent/file.pdf\"
tabs=[] active=none width=700 dialog=hidden" "$script" detail-tabs run --window-width 1199

# Closing the last tab closes the dialog; files under a folder close with it.
mkdir -p "$work/A/sub" "$work/AB"
printf 'x' > "$work/A/sub/a.txt"
printf 'x' > "$work/AB/b.txt"
script="open-file $work/A/sub/a.txt
open-file $work/AB/b.txt
close-under $work/A
close text-file:$work/AB/b.txt
turn"
expect 0 "OpenedNew id=text-file:$work/A/sub/a.txt title=a.txt
tabs=[text-file:$work/A/sub/a.txt] active=text-file:$work/A/sub/a.txt width=520 dialog=shown
OpenedNew id=text-file:$work/AB/b.txt title=b.txt
tabs=[text-file:$work/A/sub/a.txt,text-file:$work/AB/b.txt] active=text-file:$work/AB/b.txt width=520 dialog=shown
closed 1
tabs=[text-file:$work/AB/b.txt] active=text-file:$work/AB/b.txt width=520 dialog=shown
closed
tabs=[] active=none width=520 dialog=shown
turned
tabs=[] active=none width=520 dialog=hidden" "$script" detail-tabs run --window-width 800

expect 1 'error: cannot read the action: jump 3' 'jump 3' detail-tabs run
expect 1 'error: unknown tab kind nothing' 'open-tab nothing' detail-tabs run

finish "detail tabs"
