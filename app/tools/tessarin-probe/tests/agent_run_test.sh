#!/bin/sh
# Runs the probe's agent run-policy commands: classification, back-off, Retry-After, output
# limits, the direct model descriptor, stored usage and the resolved configuration of a
# scratch data folder.
# Usage: agent_run_test.sh PATH_TO_PROBE
. "$(dirname "$0")/../../../../tests/support/probe_expect.sh"

expect 0 '{"reason":"server","friendly":"Provider temporarily unavailable (HTTP/1.1 503 Service Unavailable). Tap Retry.","status":503}' '' agent classify 'HTTP/1.1 503 Service Unavailable'
expect 0 '{"reason":"final","friendly":"429: insufficient_quota","status":429}' '' agent classify '429: insufficient_quota'
expect 0 '{"reason":"offline","friendly":"No internet connection. Check your connection, then tap Retry.","status":null}' '' agent classify 'SocketException: Failed host lookup'
expect 0 '{"reason":"rateLimit","friendly":"Rate limited (429: retry-after: 30). Wait a moment, then tap Retry.","status":429,"delayMs":30000}' '' agent classify '429: retry-after: 30' --attempt 1
expect 0 '{"reason":"rateLimit","friendly":"Rate limited (429: retry after 2 minutes). Wait a moment, then tap Retry.","status":429,"delayMs":null}' '' agent classify '429: retry after 2 minutes' --attempt 1
expect 0 '1500' '' agent retry-after 'Retry-After: 1500ms'
expect 0 'null' '' agent retry-after 'retry-after: 0'
expect 0 '1024' '' agent output-limit 200000 190000
expect 0 '256000' '' agent output-limit 0 5000 500000
expect 0 '11720' '' agent output-limit 128000 100000
expect 1 'error: the arguments are numbers' '' agent output-limit many 1
expect 0 '{"api":"openai-completions","provider":"openai","contextWindow":4096,"maxOutputTokens":4096,"input":["text"]}' '' agent direct-model --max 0 --window 4096
expect 0 '{"api":"anthropic-messages","provider":"anthropic","contextWindow":200000,"maxOutputTokens":16384,"input":["text"]}' '' agent direct-model --max 100000 --anthropic
expect 0 '{"input":11,"output":0,"cacheRead":0,"cacheWrite":0,"reasoning":0,"costUsd":0.5,"turnCostUsd":0.5,"costSource":"reported","turnCostSource":"reported"}' '' agent usage-parse '{"input":10.6,"costUsd":0.5}'
expect 0 'null' '' agent usage-parse '{"costUsd":0.5}'
expect 0 '{"tokens":"50k","input":"40,000","cost":"<$0.0001","percentUsed":25,"newTokens":50000}' '' agent usage-format '{"input":40000,"output":10000,"turnCostUsd":0.00001,"contextWindow":200000}'

# Without a key vault there is no configuration, and the context window is the default.
expect 0 '{"config":null,"contextWindow":128000}' '' agent config --data-dir "$work/empty"
printf 'sk-test-1234' | "$probe" keys --data-dir "$work/vault" keys add --base-url https://api.anthropic.com/v1 --provider anthropic --key-stdin >/dev/null 2>&1
expect 0 '{"config":{"keyLength":12,"baseUrl":"https://api.anthropic.com/v1","providerKey":"anthropic","model":"claude-x","inputModalities":null,"contextWindow":null,"maxOutputTokens":null,"variant":null},"contextWindow":200000}' '' agent config --data-dir "$work/vault" --model ' claude-x '

finish "agent run"
