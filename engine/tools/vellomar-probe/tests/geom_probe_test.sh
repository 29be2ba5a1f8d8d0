#!/bin/sh
# Runs the geometry and picture families of vellomar-probe on a table of inputs.
# Usage: geom_probe_test.sh PATH_TO_PROBE PICTURES_FOLDER
probe="$1"
pictures="$2"
failures=0

# expect STATUS EXPECTED_OUTPUT ARGS...
expect() {
    want_status="$1"; want="$2"; shift 2
    got=$("$probe" "$@" 2>&1)
    status=$?
    if [ "$status" != "$want_status" ] || [ "$got" != "$want" ]; then
        echo "FAIL: $*"
        echo "  want ($want_status): $want"
        echo "  got  ($status): $got"
        failures=$((failures + 1))
    fi
}

expect 0 'format=PNG width=20 height=10 peak=1600' picture probe "$pictures/rgba.png"
expect 1 'not a supported picture (PNG, JPEG, GIF, WebP, BMP or TIFF)' picture probe "$pictures/pnm.ppm"
expect 1 "TIFF pictures with JPEG or an unknown compression can't be read" picture probe "$pictures/tiff_jpeg.tif"
expect 0 '40 x 30 rgb8' picture decode "$pictures/cmyk.jpg"
expect 1 'the picture is too large (1000 × 1000 pixels)' picture decode "$pictures/rgba_1000.png" --budget 7999999
expect 0 'language=de region=CH paper=A4 units=centimeters decimal=.' region de_CH.UTF-8
expect 0 'language=en region=US paper=Letter units=inches decimal=.' region POSIX
expect 0 'Envelope DL 311.8 623.6' paper ' envelope dl'
expect 1 'none' paper B4
expect 0 '100 50' spin extent 0 1 0 0 0 100 50
expect 2 "$("$probe" spin 2>&1)" spin nope

hostile="$pictures/../metafile/hostile"
dib=2800000003000000010000000100010000000000000000000000000000000000020000000000000000000000ffffff00a0000000
expect 0 '3 x 1 checksum=1d23fd37cd0852d0 rop=8800C6 transparent=2' dib decode "$dib" --rop 0x8800C6
expect 1 'refused' dib decode 00112233
expect 0 'cubic 10 5.522847498307933 5.522847498307934 10 6.123233995736766e-16 10' metafile arc 0 0 10 10 0 1.5707963267948966
expect 0 'size 72 36
paths 1
pixels 0
texts 0' metafile parse "$hostile/h13_zero_units.wmf"
expect 0 '72 36' metafile size "$hostile/h13_zero_units.wmf"
expect 1 'error NotMetafile' metafile parse "$hostile/h1_emf_43_bytes.emf"
expect 1 'error NoRecords' metafile size "$hostile/h3_record_2_words.wmf"

if [ "$failures" -ne 0 ]; then
    echo "$failures failure(s)"
    exit 1
fi
