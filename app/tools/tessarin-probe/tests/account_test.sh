#!/bin/sh
# Runs tessarin-probe's auth and notifications families against fake-backend: sign-in and
# sign-up, OAuth2 with curl as the browser, verification and reset through the fake's
# outbox, renaming, deletion, and a notifications script.
# Usage: account_test.sh PATH_TO_PROBE PATH_TO_FAKE_BACKEND
. "$(dirname "$0")/../../../../tests/support/probe_expect.sh"
fake="$2"
trap 'kill "$fake_pid" 2>/dev/null; rm -rf "$work"' EXIT

cat > "$work/seed.json" <<'JSON'
{"users": [{"id": "u1", "email": "a@b.c", "password": "pw12345678", "name": "Ana"},
           {"id": "u2", "email": "d@e.f", "password": "pw87654321"}],
 "collections": {"notifications": [
   {"id": "n1", "user": "u1", "title": "One", "is_read": false, "created": "2024-01-01 10:01:00.000Z"},
   {"id": "n2", "user": "u1", "title": "Two", "is_read": false, "created": "2024-01-01 10:02:00.000Z"},
   {"id": "n3", "user": "u1", "title": "Three", "is_read": true, "created": "2024-01-01 10:03:00.000Z"},
   {"id": "o1", "user": "u2", "title": "Theirs", "created": "2024-01-01 10:04:00.000Z"}]},
 "owners": {"notifications": "user"},
 "oauth2": {"providers": ["google"], "user": "u2"}}
JSON
"$fake" --seed "$work/seed.json" > "$work/port" &
fake_pid=$!
for _ in 1 2 3 4 5 6 7 8 9 10; do grep -q port= "$work/port" && break; sleep 0.2; done
base="http://127.0.0.1:$(sed -n 's/port=//p' "$work/port")"
d="--data-dir $work/a --url records=$base"
ana='{"id":"u1","email":"a@b.c","name":"Ana","verified":false,"avatar":null}'

expect 0 "null" "" auth $d whoami
expect 1 "error: Failed to authenticate.
friendly: Email or password is incorrect." "" auth $d signin a@b.c wrong-password
expect 0 "$ana" "" auth $d signin a@b.c pw12345678
expect 0 "$ana" "" auth $d whoami
expect 1 "error: Invalid argument(s): Name cannot be empty
friendly: Something went wrong. Please try again." "" auth $d rename "   "
expect 0 '{"id":"u1","email":"a@b.c","name":"Anna","verified":false,"avatar":null}' "" auth $d rename "  Anna "

expect 1 "items=3 page=1/1 unread=2
items=3 page=1/1 unread=1
items=3 page=1/1 unread=0
items=2 page=1/1 unread=0
items=2 page=1/1 unread=0
error: unknown action: bogus" "load
mark-read n1
mark-all
delete n2
refresh
bogus" notifications $d run -

expect 0 "null" "" auth $d signout
expect 1 "items=0 page=0/0 unread=0
error: Bad state: Not authenticated" "load" notifications $d run -
expect 0 '{"id":"u2","email":"d@e.f","name":"","verified":false,"avatar":null}' "" auth $d oauth --launcher "curl -sL -o /dev/null"
expect_sh 0 "error: Could not launch http
friendly: Cannot reach the server. Check your internet connection and try again." "\"\$probe\" auth $d oauth --launcher /nonexistent/opener 2>/dev/null | sed 's/ http.*/ http/'"

expect_sh 0 '"verified":true' "\"\$probe\" auth $d signup new@b.c newpassword1 --name ' Nia ' >/dev/null &&
  \"\$probe\" auth $d request-verification new@b.c >/dev/null &&
  token=\$(curl -s $base/_fake/outbox | sed -n 's/.*\"token\":\"\\([^\"]*\\)\".*/\\1/p') &&
  \"\$probe\" auth $d verify \"\$token\" | grep -o '\"verified\":true'"
expect 0 "null" "" auth $d delete
expect 0 "Email or password is incorrect." "" auth friendly-error --status 400 --message "Failed to AUTHENTICATE."
expect 0 "Cannot reach the server. Check your internet connection and try again." "" auth friendly-error --text "Failed host lookup"
expect 2 "" "" auth friendly-error --status x
finish
