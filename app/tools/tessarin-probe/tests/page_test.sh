#!/bin/sh
# The offscreen page driver: the App at a location, what is visible, actions and a picture.
# Usage: page_test.sh PATH_TO_PROBE
. "$(dirname "$0")/../../../../tests/support/probe_expect.sh"

# Until the guide is finished every location leads to it.
expect_sh 0 'location /onboarding?next=/docs' '"$probe" page --data-dir '"$work/fresh"' /docs 2>/dev/null | head -1'

# With the guide finished the shell shows its sections; actions print the page again.
"$probe" prefs --data-dir "$work/done" set-json onboarding_v1_completed true >/dev/null 2>&1
expect_sh 0 'button "Docs"' '"$probe" page --data-dir '"$work/done"' / 2>/dev/null | grep -m1 "button \"Docs\""'
expect_sh 0 'after go:/settings
location /settings' '"$probe" page --data-dir '"$work/done"' / --do go:/settings 2>/dev/null | grep -A1 "^after"'
expect_sh 0 'shot' '"$probe" page --data-dir '"$work/done"' / --window 700x500 --shot '"$work/shot.png"' >/dev/null 2>&1 && [ -s '"$work/shot.png"' ] && echo shot'
expect_sh 0 'error: nothing to click named Nowhere' '"$probe" page --data-dir '"$work/done"' / --do click:Nowhere 2>/dev/null | tail -1'
expect_sh 1 'error: --window takes WxH' '"$probe" page --data-dir '"$work/done"' / --window big 2>/dev/null'

finish "page"
