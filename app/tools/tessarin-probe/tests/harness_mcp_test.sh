#!/bin/sh
# Runs the probe's MCP commands against fake-mcp on loopback: tools listed over streamable
# HTTP (paged, with event-stream answers and a ping first) and over a server-sent-event
# stream, a call through the adapter, an HTTP failure, and a state watch of a server whose
# endpoint names another origin.
# Usage: harness_mcp_test.sh PATH_TO_PROBE PATH_TO_FAKE_MCP
fake="$2"
. "$(dirname "$0")/../../../../tests/support/probe_expect.sh"
pid=""
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT

# start_fake ARGS...: runs fake-mcp in the background and sets $origin.
start_fake() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null
    : >"$work/origin"
    "$fake" "$@" >"$work/origin" 2>/dev/null &
    pid=$!
    for _ in $(seq 1 100); do
        [ -s "$work/origin" ] && break
        sleep 0.05
    done
    origin=$(head -n 1 "$work/origin")
}

tab=$(printf '\t')
printf '[{"name":"read file","description":"Reads."},{"name":"b"},{"name":"c","inputSchema":{"type":"object","properties":{"n":{"type":"integer"}}}}]' >"$work/tools.json"
start_fake --mode streamable-sse --session-id S9 --pages 2 --ping-before-answer --tools "$work/tools.json" --log "$work/log"
expect 0 "mcp__my_server___read_file${tab}mcp:my server!/read file${tab}{\"type\":\"object\",\"properties\":{}}
mcp__my_server___b${tab}mcp:my server!/b${tab}{\"type\":\"object\",\"properties\":{}}
mcp__my_server___c${tab}mcp:my server!/c${tab}{\"type\":\"object\",\"properties\":{\"n\":{\"type\":\"integer\"}}}" \
    '' harness --mcp "$origin/mcp" --name 'my server!' --header 'Authorization: Bearer t' list
expect 0 'c {"n":2}' '' harness --mcp "$origin/mcp" call mcp__probe__c '{"n":2}'
expect_sh 0 'yes' "grep -q '\"mcp-session-id\":\"S9\"' '$work/log' && grep -q '\"Authorization\":\"Bearer t\"' '$work/log' && echo yes"

start_fake --mode sse
expect 0 "mcp__probe__echo${tab}mcp:probe/echo${tab}{\"type\":\"object\",\"properties\":{\"text\":{\"type\":\"string\"}}}" \
    '' harness --mcp "$origin/sse" --sse list
expect 0 'echo {"text":"x"}' '' harness --mcp "$origin/sse" --sse call mcp__probe__echo '{"text":"x"}'

start_fake --fail 500
expect_err 1 'error: MCP error: MCP server answered HTTP 500: failing on purpose' harness --mcp "$origin/mcp" list

start_fake --mode sse --endpoint http://example.test/post
expect_sh 0 "probe connecting
probe failed: MCP SSE stream $origin/sse named an endpoint on another origin" \
    "\$probe harness --mcp '$origin/sse' --sse watch --for 0.5 | sed 's/^[0-9]*ms //'"

expect_err 1 'error: --mcp needs an absolute http(s) URL' harness --mcp nowhere list
finish
