#!/bin/sh
# Runs the probe's keys family: the provider vocabulary, the key vault of a scratch data folder,
# and the model catalog against fake-provider on loopback.
# Usage: keys_test.sh PATH_TO_PROBE PATH_TO_FAKE_PROVIDER
fake="$2"
. "$(dirname "$0")/../../../../tests/support/probe_expect.sh"
pid=""
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
data="$work/data"

expect 0 '{"error":"Base URL must use https (http is only allowed for localhost)"}' '' keys validate-url 'http://example.com/v1'
expect 0 '{"error":null}' '' keys validate-url 'http://127.0.0.1:11434/v1'
expect 0 '{"error":"Enter a endpoint api key","label":"Endpoint API key","hint":"API key: pay-as-you-go key from the Custom dashboard."}' '  ' keys validate-key custom apiKey
expect 0 '{"providerKey":"ollama","preset":"Ollama","anthropic":false,"geminiNative":false,"openCodeGo":false,"keyless":true,"requiresApiKey":false}' '' keys provider-key 'http://localhost:11434/v1'

# Reasoning variants and the choices kept per key.
expect 0 '[{"id":"none","label":"Off","reasoningEffort":null,"thinking":false,"extraBody":{}},{"id":"thinking","label":"Thinking","reasoningEffort":null,"thinking":true,"extraBody":{"thinking":{"type":"enabled"}}}]' '' keys variants --base-url https://api.example.com/v1 --provider custom --model minimax-m3
expect 0 '{"id":"low","label":"Low","reasoningEffort":"low","thinking":null,"extraBody":{}}' '' keys title-variant --base-url https://api.openai.com/v1 --provider openai --model gpt-5 --current HIGH
expect 0 'null' '' keys title-variant --base-url https://api.openai.com/v1 --provider openai --model gpt-5
expect 0 '{"wire":"openRouter"}' '' keys wire --provider OpenRouter --base-url https://x.example
expect 0 '{"ai_chat_models_v1":{"e1":"m1"}}' '' keys --data-dir "$work/choice" set-model --entry e1 --model ' m1 '
expect 0 '{"ai_chat_variants_v1":{"e1|m1":"high"}}' '' keys --data-dir "$work/choice" set-variant --entry e1 --model m1 --variant HIGH
expect 0 '{"ai_chat_variants_v1":{}}' '' keys --data-dir "$work/choice" set-variant --entry e1 --model m1 --variant Default
expect 0 '{"inputs":["text"],"seesImages":false}' '' keys --data-dir "$work/choice" model-input --entry e1 --model llama3.2

# The unified model dialog offscreen, from a fixture.
fixture="$(dirname "$0")/../../../../tests/data/keys/dialog_fixture.json"
out=$("$probe" keys dialog --fixture "$fixture" --keys "scope:k2,llama,Down,Enter" 2>/dev/null)
expected='{"onRefresh":["k2"],"force":false}
{"onSelect":{"entry":"k2","model":"meta/llama-4:free"}}
{"row":"k2|meta/llama-4:free","title":"llama-4:free","meta":"meta/llama-4:free","source":"Home · Sub · live","selected":false,"highlighted":true,"badges":["FREE","◉ VISION","SUB"]}
{"status":["OpenRouter · Home · 15 models · live catalog","Needs attention","OpenRouter · Showing cached list. · Invalid API key (401)"]}
{"busy":null}
{"closed":true}'
[ "$out" = "$expected" ] || { echo "FAIL: dialog replay printed:"; printf '%s\n' "$out"; failures=$((failures + 1)); }
out=$("$probe" keys dialog --fixture "$fixture" --keys "pro,click:1" --fail-select "keyring locked" --slow-select 1000 2>/dev/null | tail -3)
expected='{"busy":"k1|deepseek-v4-pro"}
{"busy":null,"error":"Could not switch model: Exception: keyring locked"}
{"closed":false}'
[ "$out" = "$expected" ] || { echo "FAIL: failing dialog choice printed:"; printf '%s\n' "$out"; failures=$((failures + 1)); }

# The vault: the secret comes from standard input and appears only as its preview.
out=$(printf ' sk-probe-secret-42 ' | "$probe" keys --data-dir "$data" keys add --base-url https://api.groq.com/openai/v1 --label Work --key-stdin)
case "$out" in
*'"keyPreview":"sk-…t-42"'*'"provider":"groq"'*) ;;
*) echo "FAIL: add printed $out"; failures=$((failures + 1)) ;;
esac
if grep -q 'sk-probe-secret-42' "$data/preferences.json"; then
    echo "FAIL: the secret reached the preferences"; failures=$((failures + 1))
fi
id=$(printf '%s' "$out" | sed 's/.*"entry":{"id":"\([^"]*\)".*/\1/')
expect 1 'error: Invalid argument(s): API key is required' '' keys --data-dir "$data" keys add --base-url https://api.openai.com/v1
out=$("$probe" keys --data-dir "$data" keys update "$id" --clear-key --label Home)
case "$out" in
*'"label":"Home"'*'"hasKey":false'*) ;;
*) echo "FAIL: update printed $out"; failures=$((failures + 1)) ;;
esac
expect 0 '{"model":"gpt-5"}' '' keys --data-dir "$data" resolve-model --entry "$id" --stored deepseek/gpt-5
expect 0 '{"entries":[],"activeId":null,"enabled":true,"isDirectActive":false}' '' keys --data-dir "$data" keys remove "$id"

# The catalog against a loopback provider.
printf '%s' '{"data":[{"id":"paid-b","pricing":{"prompt":"0.15","completion":"0.6"}},{"id":"free-a:free"},{"id":"text-embedding-3-small"}]}' >"$work/models.json"
"$fake" --models "$work/models.json" >"$work/origin" 2>"$work/log" &
pid=$!
for _ in $(seq 1 100); do
    [ -s "$work/origin" ] && break
    sleep 0.05
done
origin=$(head -n 1 "$work/origin")

expect 0 '{"models":["free-a:free","paid-b"],"contextWindows":{},"error":null,"options":[{"id":"free-a:free","isFree":true,"priceLabel":"Free"},{"id":"paid-b","isFree":false,"priceLabel":"$0.15 / $0.6 per M"}],"authStatus":"ok"}' 'sk-x' keys catalog fetch --base-url "$origin/v1/" --key-stdin
expect 0 '{"outcome":"verified","message":"Key accepted · 2 models available"}' '' keys catalog probe --base-url "$origin"
expect 0 '{"outcome":"endpointMissing","message":"Endpoint not found (404). Check the base URL."}' '' keys catalog probe --base-url "$origin/nothing"
if grep -q 'sk-x' "$work/log"; then
    echo "FAIL: fake-provider logged the key unmasked"; failures=$((failures + 1))
fi

"$probe" keys --data-dir "$data" keys add --base-url "http://localhost:1/v1" --provider ollama >/dev/null
printf 'sk-refresh' | "$probe" keys --data-dir "$data" keys add --base-url "$origin/v1" --provider custom --key-stdin >/dev/null
out=$("$probe" keys --data-dir "$data" catalog refresh --repeat 2)
expect_lines() {
    if [ "$(printf '%s\n' "$out" | grep -c "$1")" != "$2" ]; then
        echo "FAIL: refresh: expected $2 lines matching $1 in:"; printf '%s\n' "$out"; failures=$((failures + 1))
    fi
}
expect_lines '"live":true,"fresh":true,"models":2,"error":null' 2
expect_lines '"live":false,"fresh":false,"models":0,"error":"Connection failed. Check the base URL."' 2

[ "$failures" -eq 0 ] || exit 1
echo "keys: all passed"
