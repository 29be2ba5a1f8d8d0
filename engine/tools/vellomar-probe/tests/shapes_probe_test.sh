#!/bin/sh
# Runs vellomar-probe's graphic, chart, smartart, connector, dash, freeform and ink commands and
# the JSON forms of their records on a table of inputs and compares what it prints and its exit
# status.
# Usage: shapes_probe_test.sh PATH_TO_PROBE
. "$(dirname "$0")/../../../../tests/support/probe_expect.sh"

# Graphics and their items
expect 0 '{"kind":"ink","items":[],"w":0.0,"h":0.0}' '{"kind":"ink","source":null}' json read Graphic
expect 0 '{"kind":"diagram","items":[],"w":0.0,"h":0.0}' '["diagram"]' json read Graphic
expect 1 '' '{"kind":"Chart"}' json read Graphic
expect 1 '' '{"items":[]}' json read Graphic
expect 0 '{"type":"text","rect":[0.0,0.0,1.0,1.0],"text":"t","size":1.0,"color":[255,0,0],"bold":false,"align":"center","font":null}' \
    '{"rect":[0,0,1,1],"text":"t","size":1,"color":"ff0000","type":2}' json read GraphicItem
expect 1 '' '["shape",[0,0,1,1],"rectangle",null]' json read GraphicItem
expect 0 '"close"' '{"close":{}}' json read PathSeg
expect 1 '' '{"cubic":[1,2,3,4,5]}' json read PathSeg
expect 0 '{"xml":"<a/>","refs":[{"id":"rId1","kind":"k","target":"t","external":true}]}' \
    '{"refs":[["rId1","k","t",true]],"xml":"<a/>"}' json read Embedded
expect 1 '' '{"xml":"<a/>"}' json read Embedded
expect 0 '[{"type":"image","rect":[0.0,0.0,1.0,1.0],"media":"m"}]' \
    '[["image",[0,0,1,1],"m"],{"type":"path","segs":[],"fill":null,"stroke":null,"stroke_width":0}]' graphic filter -
expect 1 '' '[{"type":"shape","rect":[0,0,1,1],"kind":"line","fill":null,"stroke":null,"stroke_width":null}]' graphic filter -

# Chart specs
expect 0 '"pie"' '' chart from-id type '  PIE'
expect 0 'null' '' chart from-id legend none
expect 0 '{"type":"doughnut","categories":["North","South","East","West"],"series":[{"name":"Share","values":[38.0,24.0,21.0,17.0]}],"title":null,"legend":"bottom","dataLabels":false}' \
    '' chart sample doughnut
expect 0 '{"type":"line","categories":["a","",""],"series":[{"name":"s","values":[1.0,2.0,null]}],"title":null,"legend":null,"dataLabels":false}' \
    '{"type":"line","categories":["a"],"series":[{"name":" s\t","values":[1,2,null]}],"title":"  "}' chart sanitize -
expect 1 '' '{"type":"Line"}' json read ChartSpec
expect 2 '' '' chart sample

# SmartArt specs
outline='{"layout":"hierarchy","items":[["a"],["b",1],["c",2],["d",1]],"colors":"colorful"}'
expect 0 '[null,0,1,0]' "$outline" smartart parents -
expect 0 '[2,3]' "$outline" smartart descendants - 1
expect 0 '4' "$outline" smartart style-accent - 3
expect 0 'null' "$outline" smartart style-accent - 9
expect 0 '{"layout":"basicList","items":[{"text":"x","level":0},{"text":"y","level":1}],"colors":"accent1"}' \
    '{"layout":"basicList","items":[{"text":"  x","level":3},{"text":"y\t","level":9}]}' smartart sanitize -
expect 0 '"process"' '' smartart from-id layout basic-process
expect 0 '"basicList"' '' smartart from-id layout LIST
expect 0 'null' '' smartart from-id colors list
expect 1 '' '{"layout":"Basic List"}' smartart sanitize -

# Shape extras, connectors and dashes
expect 0 '{"cap":"round"}' '{"cap":"round"}' json read ShapeExtra
expect 0 '{}' '{}' json read ShapeExtra
expect 1 '' '{"cap":"butt"}' json read ShapeExtra
expect 0 '{"kind":"triangle","width":"medium","length":"large"}' '{"length":"large"}' json read Arrow
expect 1 '' '{"id":1}' json read ConnEnd
expect 0 '[75.0,25.000002]' '' connector site-point rectangle 0 0 100 50 --rot 90 0
expect 0 '[0.0,25.0]' '' connector site-point rectangle 0 0 100 50 --flip H 3
expect 0 'null' '' connector site-point rectangle 0 0 100 50 4
expect 0 '{"point":[50.0,0.0],"index":0,"distance":35.35534}' '' connector nearest-site rectangle 0 0 100 100 25 25
expect 1 '' '' connector site-point blob 0 0 1 1 0
expect 2 '' '' connector site-point rectangle 0 0
group='{"w":200,"h":100,"ch_w":100,"ch_h":100,"children":[
 {"x":0,"y":0,"obj":{"type":"shape","kind":"rectangle","w":20,"h":20,"extra":{"id":1}}},
 {"x":60,"y":40,"obj":{"type":"shape","kind":"rectangle","w":20,"h":20,"extra":{"id":2}}},
 {"x":0,"y":0,"obj":{"type":"picture"}},
 {"x":0,"y":0,"obj":{"type":"shape","kind":"straightConnector","w":5,"h":5,"rot":30,"extra":{"start":{"id":2,"site":1},"end":{"id":1,"site":3}}}}]}'
expect 0 '{"changed":true,"children":[{"x":0.0,"y":0.0,"w":20.0,"h":20.0,"rot":0.0,"flipH":false,"flipV":false},{"x":60.0,"y":40.0,"w":20.0,"h":20.0,"rot":0.0,"flipH":false,"flipV":false},null,{"x":20.0,"y":10.0,"w":40.0,"h":40.0,"rot":0.0,"flipH":true,"flipV":true}]}' \
    "$group" connector reroute -
expect 1 '' '[1]' connector reroute -
expect 1 '' '{"children":[{"obj":{"type":"shape","kind":"blob"}}]}' connector reroute -
expect 0 '[1600.0,600.0]' '"longDash"' dash pattern - 500
expect 0 '[1.0,0.5]' '{"custom":[[100000,50000]]}' dash pattern - 1
expect 0 '[]' '{"custom":[]}' dash pattern - 1
expect 0 '"systemDot"' '{"systemDot":null}' json read Dash
expect 1 '' '"lgDash"' dash pattern - 2

# Freeform drawings and ink
expect 0 '{"w":0.0,"h":1000000.0,"paths":[{"pts":[[1.0,2.0],[1000000.0,-1000000.0]],"closed":true}],"alpha":1.0}' \
    '{"w":-5,"h":2000000,"paths":[{"pts":[[1,2],[2000000,-2000000]],"closed":true},{"pts":[]}],"alpha":2}' freeform sanitize -
expect 0 '5.0' '{"w":10,"h":10,"paths":[{"pts":[[3,4]]}]}' freeform distance - 0 0 10 10 0 0
expect 0 'null' '{}' freeform distance - 0 0 10 10 0 0
expect 0 '{"w":10.0,"h":4.0,"paths":[{"pts":[[0.0,0.0],[5.0,2.0],[10.0,4.0]],"closed":false}],"alpha":0.85,"ink":"pencil"}' \
    '[[0,0],[5,2],[10,4]]' ink PENCIL - 10 4
expect 1 '' '[[0,0]]' ink marker - 1 1
expect 0 '"pen"' '{"pen":{}}' json read InkTool
expect 1 '' '{"ink":"Pen"}' json read Freeform

finish shapes
