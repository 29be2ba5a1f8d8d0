#!/bin/sh
# Runs the probe's web tools: html2md on a saved page, web_fetch against fake-provider serving
# a folder on loopback (content types, a status from a .headers file, a stalled answer, the
# refusal of local addresses), and the keyless search against a result page.
# Usage: web_test.sh PATH_TO_PROBE PATH_TO_FAKE_PROVIDER
fake="$2"
. "$(dirname "$0")/../../../../tests/support/probe_expect.sh"
pid=""
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT

nl='
'

printf '<html><head><title>Notes</title></head><body><nav>menu</nav><h2>Part</h2><p>A <a href="/x">link</a> &amp; <b>bold</b></p></body></html>' >"$work/page.html"
expect 0 "## Part${nl}${nl}A [link](https://law.example/x) & **bold**" '' harness html2md "$work/page.html" --base https://law.example/a

mkdir -p "$work/site/html"
cp "$work/page.html" "$work/site/page.html"
printf 'plain text\n' >"$work/site/notes.txt"
printf '%%PDF-1.4' >"$work/site/doc.pdf"
printf '<p>gone</p>' >"$work/site/gone.html"
printf 'Status: 410\n' >"$work/site/gone.html.headers"
printf '<div class="result"><a class="result__a" href="/l/?uddg=https%%3A%%2F%%2Fe.test%%2Fa">First &amp; best</a><a class="result__snippet">Why</a></div>' >"$work/site/html/index.html"
"$fake" --serve-dir "$work/site" --stall /slow >"$work/origin" 2>"$work/log" &
pid=$!
for _ in $(seq 1 100); do
    [ -s "$work/origin" ] && break
    sleep 0.05
done
origin=$(head -n 1 "$work/origin")

web="--allow-loopback --registry-base $origin"
expect 0 "# Notes${nl}${nl}## Part${nl}${nl}A [link]($origin/x) & **bold**" '' harness $web web_fetch "{\"url\":\"$origin/page.html\"}"
expect 0 'plain text' '' harness $web web_fetch "{\"url\":\"$origin/notes.txt\"}"
expect 1 "Unsupported content type \"application/pdf\" at $origin/doc.pdf (only HTML and plain-text content are supported)" \
    '' harness $web web_fetch "{\"url\":\"$origin/doc.pdf\"}"
expect 1 "Failed to fetch $origin/gone.html: HTTP 410" '' harness $web web_fetch "{\"url\":\"$origin/gone.html\"}"
expect 1 "Timed out fetching $origin/slow" '' harness $web --fetch-timeout-ms 300 web_fetch "{\"url\":\"$origin/slow\"}"
expect 1 'Refused to fetch URL: it points to a local or private network address' '' \
    harness web_fetch "{\"url\":\"$origin/page.html\"}"
expect 1 'Invalid URL: ftp://x (expected an absolute http(s) URL)' '' harness web_fetch '{"url":" ftp://x "}'

# The keyless search posts its form to /html/ and reads the sources out of the page.
expect 0 '[
  {
    "title": "First & best",
    "url": "https://e.test/a",
    "snippet": "Why"
  }
]' '' harness --search-base "$origin" search 'law' --count 3
grep -q '"method":"POST","path":"/html/"' "$work/log" || { echo "FAIL: the search did not post to /html/"; failures=$((failures + 1)); }

finish
