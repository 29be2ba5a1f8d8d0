#!/bin/sh
# Runs tessarin-probe's preferences, secrets, session, records and REST commands against
# fake-backend, so the App's own records client, session restore and REST cache are driven.
# Usage: records_test.sh PATH_TO_PROBE PATH_TO_FAKE_BACKEND
. "$(dirname "$0")/../../../../tests/support/probe_expect.sh"
fake="$2"
trap 'kill "$fake_pid" 2>/dev/null; rm -rf "$work"' EXIT

cat > "$work/seed.json" <<'JSON'
{"users": [{"id": "u1", "email": "a@b.c", "password": "pw12345678"}],
 "collections": {"notes": [{"id": "n1", "title": "First", "user": "u1"}, {"id": "n2", "title": "Say \"hi\"", "user": "u1"}]},
 "owners": {"notes": "user"},
 "rest": [{"method": "GET", "path": "/v1/items", "body": {"items": [1, 2, 3]}},
          {"method": "POST", "path": "/v1/items", "bodyContains": "\"a\"", "status": 201, "body": {"ok": true}}]}
JSON
cat > "$work/routes.json" <<'JSON'
[{"method": "GET", "path": "/api/collections/notes/records", "bodyContains": "", "status": 401,
  "body": {"code": 401, "message": "The request requires valid record authorization token.", "data": {}}, "times": 1}]
JSON
"$fake" --seed "$work/seed.json" --routes "$work/routes.json" > "$work/port" &
fake_pid=$!
for _ in 1 2 3 4 5 6 7 8 9 10; do grep -q port= "$work/port" && break; sleep 0.2; done
base="http://127.0.0.1:$(sed -n 's/port=//p' "$work/port")"
token_for() { curl -s "$base/_fake/token?user=u1$1" | sed -n 's/.*"token":"\([^"]*\)".*/\1/p'; }
token=$(token_for "")
expired=$(token_for "&exp=1000")

d="--data-dir $work/a --url records=$base --url api=$base"

# Preferences of the data folder.
expect 0 "$work/a/data/tessarin/preferences.json" "" prefs $d path
expect 0 "" "" prefs $d set-json flag true
expect 0 "true" "" prefs $d get flag
expect 0 "" "" prefs $d set-json list '["a","b"]'
expect 0 '["a","b"]' "" prefs $d get list
expect 1 "error: the preferences hold texts, booleans, numbers and lists of texts" "" prefs $d set-json obj '{"a":1}'
expect 1 "error: missing is not set" "" prefs $d get missing
expect 2 "error: --url takes records=URL or api=URL" "" prefs --url other=http://x path

# Sessions: none, one that an earlier build left in the preferences (moved to the secret
# store on first read), a refused one and one the backend cannot be asked about.
expect 0 '{"signedIn":false,"refresh":"none","authenticated":false}' "" session $d start
expect 0 "" "" prefs $d set pb_auth "{\"token\":\"$token\",\"model\":{\"id\":\"u1\"}}"
expect 0 '{"signedIn":true,"refresh":"ok","authenticated":true}' "" session $d start
expect 1 "error: pb_auth is not set" "" prefs $d get pb_auth
"$probe" secrets $d get pb_auth | grep -q '"model"' || { echo "FAIL: the session is not in the secret store"; failures=$((failures + 1)); }
expect 0 '{"signedIn":true,"refresh":"failed","authenticated":true}' "" session --data-dir "$work/a" --url records=http://127.0.0.1:1 start

expect 0 "" "" secrets $d set pb_auth "{\"token\":\"$expired\",\"model\":{\"id\":\"u1\"}}"
expect 0 '{"signedIn":false,"refresh":"refused","authenticated":false}' "" session $d start
expect 0 "" "" secrets $d set pb_auth '{"token":5,"model":{}}'
expect 0 '{"signedIn":false,"refresh":"none","authenticated":false}' "" session $d start
expect 0 '{"token":5,"model":{}}' "" secrets $d get pb_auth
expect 0 "" "" secrets $d delete pb_auth
expect 1 "error: no secret named pb_auth" "" secrets $d get pb_auth

# Token expiry: an "exp" beyond what a date can hold gives none.
far=$(printf '{"exp":1e300}' | base64 | tr '+/' '-_' | tr -d '=\n')
expect 0 '{"exp":null,"valid":false}' "" session jwt "e30.$far.c2ln"
expect 0 '{"exp":"1970-01-01T00:16:40Z","valid":false}' "" session jwt "$expired"

# Records through the session retry: the first list is refused once, the session is renewed
# and the list asked again.
expect 0 "" "" secrets $d set pb_auth "{\"token\":\"$token\",\"model\":{\"id\":\"u1\"}}"
expect 0 '{"page":1,"perPage":1,"totalItems":2,"totalPages":2,"items":[{"id":"n1","title":"First","user":"u1","collectionId":"pbc_notes","collectionName":"notes"}]}' \
    "" records $d list notes --per-page 1 --sort title
expect 0 '{"page":1,"perPage":30,"totalItems":1,"totalPages":1,"items":[{"id":"n2","title":"Say \"hi\"","user":"u1","collectionId":"pbc_notes","collectionName":"notes"}]}' \
    "" records $d list notes --filter 'title = "Say \"hi\""'
got=$("$probe" records $d list notes --filter 'title > 1')
case "$got" in
    "error: "*"Invalid filter"*) ;;
    *) echo "FAIL: a refused filter printed: $got"; failures=$((failures + 1)) ;;
esac
case "$got" in *"$token"*) echo "FAIL: an error shows the token"; failures=$((failures + 1)) ;; esac
expect 2 "" "" records $d list notes --page x

# The REST client: a repeated GET comes from memory for 48 hours.
expect 0 "200 network 17
200 cache 17
200 cache 17
200 network 17" "" rest $d get /v1/items /v1/items +172799 /v1/items +2 /v1/items
expect 0 '201 network 11
{"ok":true}' "" rest $d post /v1/items '{"a":1}'
case "$("$probe" rest $d post /v1/items '{')" in
    "error: the body is not JSON"*) ;;
    *) echo "FAIL: a body that is not JSON was sent"; failures=$((failures + 1)) ;;
esac

[ "$failures" = 0 ] || exit 1
echo "records probe test: ok"
