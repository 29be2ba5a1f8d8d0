#!/bin/sh
# The shared controls family: pictures of controls and their pixels, text styles, menus and
# transient messages. Runs offscreen.
# Usage: ui_test.sh PATH_TO_PROBE
. "$(dirname "$0")/../../../../tests/support/probe_expect.sh"

nl='
'

# Text widths (and a label's height) depend on which typeface is installed (Geist, or Inter
# standing in), so the boxes below are compared with those numbers masked.
# grab_box STATUS WANT MASK ARGS...: MASK w hides the width, wh the width and the height.
grab_box() {
    want_status="$1"; want="$2"; mask="$3"; shift 3
    case $mask in
    w) pattern='s/^(control|child)=([0-9]+),([0-9]+),[0-9]+,/\1=\2,\3,W,/' ;;
    *) pattern='s/^(control|child)=([0-9]+),([0-9]+),[0-9]+,[0-9]+$/\1=\2,\3,W,H/' ;;
    esac
    got=$("$probe" "$@" 2>/dev/null </dev/null)
    got_status=$?
    report "$*" "$want_status" "$want" "$got_status" "$(printf '%s' "$got" | sed -E "$pattern")"
}

# A primary button in a narrow window (44 high): its fill, and the focus ring only for
# keyboard focus.
grab_box 0 'control=24,24,W,44' w ui grab AppButton --window-width 200 --out "$work/idle.png"
expect 0 '#FF3ECF8E' '' ui pixel "$work/idle.png" 30 40
grab_box 0 'control=24,24,W,44' w ui grab AppButton --state focus-key --window-width 200 --out "$work/key.png"
expect_sh 0 'ring' '[ "$("$probe" ui pixel '"$work/key.png"' 24 40 2>/dev/null)" != "#FF3ECF8E" ] && echo ring'
grab_box 0 'control=24,24,W,44' w ui grab AppButton --state focus-pointer --window-width 200 --out "$work/pointer.png"
expect 0 '#FF3ECF8E' '' ui pixel "$work/pointer.png" 24 40
# Disabled primary buttons take outlineVariant; the dark theme's page is #121212.
grab_box 0 'control=24,24,W,44' w ui grab AppButton --state disabled --theme dark --window-width 200 --out "$work/off.png"
expect 0 '#FF3E3E3E' '' ui pixel "$work/off.png" 30 40
expect 0 '#FF121212' '' ui pixel "$work/off.png" 5 5
# Wrappers report their child too.
grab_box 0 "control=24,24,W,H${nl}child=24,24,W,H" wh ui grab FocusableTap --out "$work/tap.png"
expect 1 'error: unknown control Nothing' '' ui grab Nothing --out "$work/x.png"
expect 1 'error: 900,5 lies outside the 200x92 picture' '' ui pixel "$work/idle.png" 900 5

# Text styles keep fractional sizes and fall back to installed families.
expect_sh 0 'fixedPitch=true' '"$probe" ui font monoCaptionTextStyle 2>/dev/null | grep fixedPitch'
expect_sh 0 'pixelSize=12.5' '"$probe" ui font captionMediumTextStyle 2>/dev/null | grep pixelSize'
expect_sh 1 'error: unknown text style nope (one of titleLargeTextStyle, titleMediumTextStyle, titleSmallTextStyle, subtitleLargeTextStyle, subtitleMediumTextStyle, bodyLargeTextStyle, bodyLargeSecondaryTextStyle, bodyMediumTextStyle, captionLargeTextStyle, captionMediumTextStyle, captionLightTextStyle, captionLightSecondaryTextStyle, monoCaptionTextStyle, kickerTextStyle)' '"$probe" ui font nope 2>/dev/null'

# Menus: flattened rows of the in-app menu, the native tree, and what ran.
printf '%s' '[{"label":"Open"},{"label":"More","sub":[{"label":"Copy"},{"label":"Delete","destructive":true}]}]' > "$work/menu.json"
expect 0 "row \"Open\" value=0 enabled=true${nl}row \"Copy\" value=1 enabled=true${nl}row \"Delete\" value=2 enabled=true destructive${nl}chosen 2${nl}ran More > Delete" '' ui menu "$work/menu.json" --choose 2
expect 0 "row \"Open\" value=0 enabled=true${nl}row \"Copy\" value=1 enabled=true${nl}row \"Delete\" value=2 enabled=true destructive${nl}chosen none${nl}ran nothing" '' ui menu "$work/menu.json" --choose 3
expect 0 "action \"Open\" enabled=true destructive=false${nl}submenu \"More\"${nl}  action \"Copy\" enabled=true destructive=false${nl}  action \"Delete\" enabled=true destructive=true${nl}ran Open" '' ui menu "$work/menu.json" --native --choose 0
expect 0 "ran nothing" '[]' ui menu -

# Messages: width by window, and how long they stay.
expect 0 "width=568${nl}margins=16,16${nl}bottom=16${nl}display=2500ms" '' ui snack info --window-width 600
expect 0 "width=420${nl}margins=240,240${nl}bottom=16${nl}display=4000ms" '' ui snack error --window-width 900
expect 0 "width=420${nl}margins=90,91${nl}bottom=16${nl}display=until-closed" '' ui snack success --action --window-width 601

finish "ui"
