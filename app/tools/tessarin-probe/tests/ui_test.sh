#!/bin/sh
# The shared controls family: pictures of controls and their pixels, text styles, menus and
# transient messages. Runs offscreen.
# Usage: ui_test.sh PATH_TO_PROBE
. "$(dirname "$0")/../../../../tests/support/probe_expect.sh"

nl='
'

# A primary button in a narrow window (44 high): its fill, and the focus ring only for
# keyboard focus.
expect 0 'control=24,24,89,44' '' ui grab AppButton --window-width 200 --out "$work/idle.png"
expect 0 '#FF3ECF8E' '' ui pixel "$work/idle.png" 30 40
expect 0 'control=24,24,89,44' '' ui grab AppButton --state focus-key --window-width 200 --out "$work/key.png"
expect_sh 0 'ring' '[ "$("$probe" ui pixel '"$work/key.png"' 24 40 2>/dev/null)" != "#FF3ECF8E" ] && echo ring'
expect 0 'control=24,24,89,44' '' ui grab AppButton --state focus-pointer --window-width 200 --out "$work/pointer.png"
expect 0 '#FF3ECF8E' '' ui pixel "$work/pointer.png" 24 40
# Disabled primary buttons take outlineVariant; the dark theme's page is #121212.
expect 0 'control=24,24,89,44' '' ui grab AppButton --state disabled --theme dark --window-width 200 --out "$work/off.png"
expect 0 '#FF3E3E3E' '' ui pixel "$work/off.png" 30 40
expect 0 '#FF121212' '' ui pixel "$work/off.png" 5 5
# Wrappers report their child too.
expect 0 "control=24,24,60,33${nl}child=24,24,60,33" '' ui grab FocusableTap --out "$work/tap.png"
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
