#!/bin/sh
# Runs vellomar-probe's fill, effects, warp and WordArt commands and the JSON forms of the drawing records
# on a table of inputs and compares what it prints and its exit status.
# Usage: drawing_probe_test.sh PATH_TO_PROBE
. "$(dirname "$0")/../../../../tests/support/probe_expect.sh"

stops='[{"pos":80,"color":"FF0000"},{"pos":20,"color":[0,255,0],"transparency":150}]'

# Fills
expect 0 '[255,0,0]' '{"type":"solid","color":"#ff0000","transparency":0}' json read Fill
expect 0 '{"type":"solid","color":[255,0,0],"transparency":50.0}' '["solid",[255,0,0],50]' json read Fill
expect 0 '54' '["solid",[255,0,0],50]' json read Fill --as count
expect 1 '' '{"color":[255,0,0]}' json read Fill
expect 0 '{"type":"gradient","stops":[{"pos":80.0,"color":[255,0,0],"transparency":0.0},{"pos":20.0,"color":[0,255,0],"transparency":150.0}],"kind":{"type":"linear","angle":-90.0,"scaled":false},"rotWithShape":false}' \
    "{\"type\":\"gradient\",\"stops\":$stops,\"kind\":{\"angle\":-90,\"type\":\"linear\"}}" json read Fill --from content
expect 0 '{"type":"gradient","stops":[{"pos":20.0,"color":[0,255,0],"transparency":100.0},{"pos":80.0,"color":[255,0,0],"transparency":0.0}],"kind":{"type":"linear","angle":270.0,"scaled":false},"rotWithShape":false}' \
    "{\"type\":\"gradient\",\"stops\":$stops,\"kind\":{\"angle\":-90,\"type\":\"linear\"}}" fill sanitize -
expect 0 '{"type":"solid","color":[0,0,255],"transparency":30.0}' \
    '{"type":"gradient","stops":[[40,[0,0,255],30]],"kind":{"type":"path","shape":"circle","focus":[0,0,0,0]}}' fill sanitize -
expect 0 'null' '{"type":"gradient","stops":[],"kind":[0,45]}' fill sanitize -
expect 0 '[255,0,0]' '{"type":"solid","color":"FF0000","transparency":150}' fill main-color -
expect 0 '[0,255,0]' "{\"type\":\"gradient\",\"stops\":$stops,\"kind\":[\"linear\",0]}" fill main-color -
expect 1 '' 'true' fill main-color -
expect 2 '' '' fill sanitize
expect 0 '"xy"' '{"xy":{}}' json read GradientFlip
expect 0 '"rect"' '{"rect":null}' json read PathShape
expect 0 '{"stops":[],"kind":{"type":"path","shape":"rect","focus":[1.0,2.0,3.0,4.0]},"tile":[0.0,0.0,0.0,0.0],"rotWithShape":true,"flip":"x"}' \
    '{"stops":[],"kind":{"type":"path","shape":"rect","focus":[1,2,3,4]},"tile":[0,0,0,0],"rotWithShape":true,"flip":"x"}' json read Gradient
expect 0 '{"pos":50.0,"color":[0,0,0],"transparency":0.0}' '[50,[0,0,0]]' json read GradStop

# Text fills
expect 0 '{"type":"none"}' '{"color":[1,2,3],"type":"none"}' json read TextFill
expect 0 '{"type":"gradient","stops":[{"pos":20.0,"color":[0,255,0],"transparency":100.0},{"pos":80.0,"color":[255,0,0],"transparency":0.0}],"angle":0.0}' \
    "{\"type\":\"gradient\",\"stops\":$stops,\"angle\":-0.00001}" textfill sanitize -
expect 0 '{"type":"solid","color":[1,2,3],"transparency":100.0}' '["solid",[1,2,3],120]' textfill sanitize -
expect 0 'null' '{"type":"gradient","stops":[]}' textfill sanitize -
expect 1 '' '{"type":0}' textfill sanitize -

# Shape effects
expect 0 '{"color":[0,0,0],"transparency":60.0,"blur":4.0,"distance":3.0,"angle":90.0,"rotWithShape":false}' '{"angle":90}' json read Shadow
expect 0 '{"color":[21,96,130],"size":5.0,"transparency":60.0}' '[]' json read Glow
expect 0 '{"softEdge":4.0}' '{"glow":null,"softEdge":4}' json read ShapeEffects
expect 1 '' '{"blur":2,"blur":3}' json read Shadow
expect 0 '{"shadow":{"color":[0,0,0],"transparency":100.0,"blur":0.0,"distance":200.0,"angle":315.0,"rotWithShape":false},"softEdge":100.0}' \
    '{"shadow":{"transparency":250,"blur":-1,"distance":500,"angle":-45},"glow":{"size":0},"softEdge":250}' effects sanitize -
expect 0 '[0.0,2.0,5.0,2.0]' '{"shadow":{"blur":4,"distance":3,"angle":0}}' effects extent -
expect 0 '[3.0,3.0,5.0,3.0]' '{"shadow":{"blur":4,"distance":3,"angle":0},"glow":{"size":3}}' effects extent -
expect 0 '[200.0,0.0]' '{"distance":300,"angle":0}' effects offset -
expect 0 '-0.75 0.25
-2.25 0.3333333
-3.75 0.5
-5.25 1.0' '' effects bands -6 0 1
expect 0 '0.05 1.0' '' effects bands 0 0.1 1
expect 0 '' '' effects bands 0 3 nan
expect 1 '' '' effects bands 0 x 1
printf '%s' '{"fill":{"type":"solid","color":[1,2,3]},"outline":{"color":[255,0,0],"width":1}}' >"$work/lower.json"
expect 0 '{"fill":{"type":"solid","color":[1,2,3],"transparency":0.0},"outline":{"color":null,"width":2.0,"transparency":0.0},"glow":{"color":[21,96,130],"size":5.0,"transparency":60.0}}' \
    '{"outline":{"color":null,"width":2},"glow":{}}' effects overlay "$work/lower.json" -
expect 2 '' '' effects overlay "$work/lower.json"

# Text effects
expect 0 '{}' '{"fill":null,"reflection":null}' json read TextEffects
expect 0 '{"fill":{"type":"none"},"outline":{"color":[0,0,0],"width":0.75,"transparency":0.0}}' '[{"type":"none"},{}]' json read TextEffects
expect 0 '{"color":null,"width":1.5,"transparency":0.0}' '[null,1.5]' json read TextOutline
expect 0 '{"transparency":20.0,"size":50.0,"distance":0.0,"blur":0.5}' '[20]' json read Reflection
expect 1 '' '{"outline":{"width":null}}' json read TextEffects

# Text warps
expect 0 '{"preset":"notAPreset"}' '{"preset":"notAPreset","adj":[]}' json read TextWarp
expect 1 '' '{"preset":"textPlain","adj":[["a",1.5]]}' json read TextWarp
expect 0 '{"preset":"textWave1","adj":[["adj1",7]]}' '{"preset":"textWave1","adj":[["adj1",5],["a-b",1],["adj1",7]]}' warp sanitize -
expect 0 'null' '{"preset":"textWave9"}' warp sanitize -
expect 0 '{"preset":"textArchUp","adj":[["adj",-100000000]]}' '{"preset":"textArchUp"}' warp set-adj - adj -200000000
expect 0 '{"preset":"textArchUp"}' '{"preset":"textArchUp"}' warp set-adj - adj_1 5
expect 1 '' '{"preset":"textArchUp"}' warp set-adj - adj 1.5

# WordArt styles
expect 0 '{"fill":{"type":"solid","color":[21,96,130],"transparency":0.0}}' '' art-style solid
expect 0 '{"fill":{"type":"gradient","stops":[{"pos":0.0,"color":[1,1,1],"transparency":0.0},{"pos":100.0,"color":[15,158,213],"transparency":0.0}],"angle":90.0}}' \
    '' art-style gradient --palette 000000,000000,000000,000000,010101
expect 0 '{"fill":{"type":"none"},"outline":{"color":[14,40,65],"width":1.0,"transparency":0.0}}' '' art-style hollow
expect 1 '' '' art-style Solid
expect 1 '' '' art-style solid --palette 12345
expect 2 '' '' art-style solid --palette

[ "$failures" = 0 ] || { echo "$failures failure(s)"; exit 1; }
echo "all drawing probe checks passed"
