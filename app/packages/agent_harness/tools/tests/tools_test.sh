#!/bin/sh
# The developer programs of the provider clients together: fake-provider's usage and extra
# response headers, provider-replay's model list and a replayed 429 with its rate-limit
# headers. Usage: tools_test.sh FAKE_PROVIDER PROVIDER_REPLAY
set -u
fake="$1"
replay="$2"
work=$(mktemp -d)
pid=""
cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
failures=0
check() {
    if ! printf '%s' "$2" | grep -q -- "$3"; then
        echo "FAIL: $1: expected '$3' in:"
        printf '%s\n' "$2"
        failures=$((failures + 1))
    fi
}
start() {
    "$fake" "$@" >"$work/origin" 2>"$work/log" &
    pid=$!
    for _ in $(seq 1 100); do
        [ -s "$work/origin" ] && break
        sleep 0.05
    done
    origin=$(head -n 1 "$work/origin")
}
stop() {
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    pid=""
    : >"$work/origin"
}

out=$("$fake" --help)
check "--help exits 0" "$?" "^0$"
check "--help prints the usage" "$out" "^usage: fake-provider"
check "--help names --header" "$out" "--header 'NAME: VALUE'"
"$fake" --header "no colon" >/dev/null 2>&1
check "a malformed --header is refused" "$?" "^2$"

cat >"$work/models.json" <<'JSON'
{"data":[{"id":"text-embedding-3-small"},{"id":"gpt-4o","context_length":128000,"max_completion_tokens":16384},{"id":"llama-3-8b"}]}
JSON
start --models "$work/models.json"
out=$("$replay" --api openai --base-url "$origin/v1" --key sk-test --models)
check "--models exits 0" "$?" "^0$"
check "--models lists the models sorted, with limits and the vision guess" "$out" \
    '{"id":"gpt-4o","contextWindow":128000,"maxTokens":16384,"input":\["text","image"\]}'
check "--models gives a text-only model" "$out" '{"id":"llama-3-8b","input":\["text"\]}'
check "--models sends the key" "$(cat "$work/log")" '"Authorization":"\*\*\*"'
stop

start --status 429 --body '{"error":{"message":"slow down"}}' --header 'Retry-After: 7' \
    --header 'x-ratelimit-remaining-requests: 0'
out=$("$replay" --api openai --base-url "$origin/v1" --key sk-test)
check "a replayed 429 ends in an error" "$?" "^1$"
check "the 429 carries the Retry-After header" "$out" '"retryAfter'
stop

out=$("$replay" --api openai --base-url "http://127.0.0.1:9/v1" --models 2>&1)
check "--models against a closed port fails with the address" "$out" "127.0.0.1:9/v1/models"

[ "$failures" -eq 0 ] || exit 1
echo "all tool checks passed"
