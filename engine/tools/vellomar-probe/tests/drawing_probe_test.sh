#!/bin/sh
# Runs vellomar-probe's fill and text-fill commands and the JSON forms of the drawing records
# on a table of inputs and compares what it prints and its exit status.
# Usage: drawing_probe_test.sh PATH_TO_PROBE
. "$(dirname "$0")/expect.sh"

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

[ "$failures" = 0 ] || { echo "$failures failure(s)"; exit 1; }
echo "all drawing probe checks passed"
