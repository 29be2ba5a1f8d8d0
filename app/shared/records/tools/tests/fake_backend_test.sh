#!/bin/sh
# Drives fake-backend over HTTP: sign-in, refresh with the session token, a record's life
# from creation to deletion, filters, the control paths, scripted routes and the request log.
set -eu
fake="$1"
work=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT
cat > "$work/seed.json" <<'JSON'
{"users":[{"id":"u1","email":"a@b.c","password":"pw12345678"}],"collections":{"notes":[{"id":"n1","title":"First"}]}}
JSON
cat > "$work/routes.json" <<'JSON'
[{"method":"GET","path":"/api/health","status":503,"body":{"message":"busy"},"times":1}]
JSON
"$fake" --seed "$work/seed.json" --routes "$work/routes.json" --log "$work/log" > "$work/out" &
pid=$!
for _ in 1 2 3 4 5 6 7 8 9 10; do grep -q port= "$work/out" && break; sleep 0.2; done
base="http://127.0.0.1:$(sed -n 's/port=//p' "$work/out")"
fail() { echo "fake-backend test: $1" >&2; exit 1; }

answer=$(curl -s -X POST -H 'Content-Type: application/json' -d '{"identity":"a@b.c","password":"pw12345678"}' \
    "$base/api/collections/users/auth-with-password")
token=$(printf '%s' "$answer" | sed -n 's/.*"token":"\([^"]*\)".*/\1/p')
[ -n "$token" ] || fail "no token from sign-in"
printf '%s' "$answer" | grep -q password && fail "the sign-in answer shows the password"

status=$(curl -s -o /dev/null -w '%{http_code}' -X POST -d "" -H "Authorization: $token" "$base/api/collections/users/auth-refresh")
[ "$status" = 200 ] || fail "refresh with a valid token answered $status"
status=$(curl -s -o /dev/null -w '%{http_code}' -X POST -d "" -H "Authorization: ${token}x" "$base/api/collections/users/auth-refresh")
[ "$status" = 401 ] || fail "refresh with a forged token answered $status"
status=$(curl -s -o /dev/null -w '%{http_code}' -X POST -H 'Content-Type: application/json' -d '{"identity":"a@b.c","password":"no"}' \
    "$base/api/collections/users/auth-with-password")
[ "$status" = 400 ] || fail "a wrong password answered $status"

created=$(curl -s -X POST -H 'Content-Type: application/json' -d '{"title":"Second"}' "$base/api/collections/notes/records")
id=$(printf '%s' "$created" | sed -n 's/.*"id":"\([^"]*\)".*/\1/p')
[ -n "$id" ] || fail "no id for a created record"
curl -s -X PATCH -H 'Content-Type: application/json' -d '{"title":"Changed"}' "$base/api/collections/notes/records/$id" \
    | grep -q Changed || fail "the update was not applied"
curl -s "$base/api/collections/notes/records" | grep -q '"totalItems":2' || fail "the list does not hold both records"
status=$(curl -s -o /dev/null -w '%{http_code}' -X DELETE "$base/api/collections/notes/records/$id")
[ "$status" = 204 ] || fail "delete answered $status"
status=$(curl -s -o /dev/null -w '%{http_code}' "$base/api/collections/notes/records/$id")
[ "$status" = 404 ] || fail "a deleted record answered $status"

status=$(curl -s -o /dev/null -w '%{http_code}' "$base/api/health")
[ "$status" = 503 ] || fail "the scripted answer was not used ($status)"
status=$(curl -s -o /dev/null -w '%{http_code}' "$base/api/health")
[ "$status" = 404 ] || fail "the scripted answer outlived its times ($status)"

curl -s -G --data-urlencode 'filter=title = "First"' "$base/api/collections/notes/records" \
    | grep -q '"totalItems":1' || fail "the filter did not select the record"
status=$(curl -s -o /dev/null -w '%{http_code}' -G --data-urlencode 'filter=title > 1' "$base/api/collections/notes/records")
[ "$status" = 400 ] || fail "an unknown operator answered $status"

minted=$(curl -s "$base/_fake/token?user=u1" | sed -n 's/.*"token":"\([^"]*\)".*/\1/p')
status=$(curl -s -o /dev/null -w '%{http_code}' -X POST -d "" -H "Authorization: $minted" "$base/api/collections/users/auth-refresh")
[ "$status" = 200 ] || fail "a minted token was refused ($status)"
expired=$(curl -s "$base/_fake/token?user=u1&exp=1000" | sed -n 's/.*"token":"\([^"]*\)".*/\1/p')
status=$(curl -s -o /dev/null -w '%{http_code}' -X POST -d "" -H "Authorization: $expired" "$base/api/collections/users/auth-refresh")
[ "$status" = 401 ] || fail "an expired token answered $status"

curl -s -X POST -H 'Content-Type: application/json' -d '{"email":"a@b.c"}' "$base/api/collections/users/request-password-reset"
curl -s "$base/_fake/outbox" | grep -q '"kind":"passwordReset"' || fail "the reset mail is not in the outbox"

grep -q '"Authorization":"<redacted>"' "$work/log" || fail "the log does not redact the token"
grep -q "$token" "$work/log" && fail "the log shows a token"
[ "$(wc -l < "$work/log")" -ge 10 ] || fail "the log misses requests"

# A second instance on a port of our choosing.
port=$(sed -n 's/port=//p' "$work/out")
"$fake" --port "$port" > "$work/out2" 2>&1 &
second=$!
sleep 0.5
kill "$second" 2>/dev/null && fail "a second server bound a port already in use"
"$fake" --bogus 2>/dev/null && fail "an unknown option was accepted"
echo "fake-backend test: ok"
