#!/bin/sh
# Runs the regulation lookup tools of the harness family with arguments that need no server
# and against an address where nothing answers. Usage: harness_regulations_test.sh PATH_TO_PROBE
. "$(dirname "$0")/../../../../tests/support/probe_expect.sh"

closed='http://127.0.0.1:9'

expect 1 'Invalid argument(s): Provide either "id" or "slug".' '' harness --url "api=$closed" get_regulation '{"id":"  "}'
expect 1 'Invalid argument(s): Provide a non-empty "query".' '' harness --url "api=$closed" search_regulations '{"query":""}'
expect 1 'Bad state: Regulation API unreachable right now. Do not retry: answer from the regulation summary in context.' \
    '' harness --url "api=$closed" search_regulations '{"query":"UU 20/2023"}'
expect 1 'Bad state: Regulation API unreachable right now. Do not retry: answer from the regulation summary in context.' \
    '' harness --url "api=$closed" get_regulation '{"id":"uu-20-2023-asn"}'
expect 1 'error: --url takes api=URL with an absolute URL' '' harness --url "records=$closed" get_regulation '{"id":"x"}'

# The schema as a model sees it.
expect 0 '{"name":"get_regulation","tier":"read","description":"Fetch metadata, validity flags, and change history for a known id/slug. Use for \"is it still valid / what changed\" questions. The Tessarin corpus does not cover every regulation; on NOT_FOUND do not retry. Use web_search and read_pdf(url).","parameters":{"type":"object","additionalProperties":false,"properties":{"id":{"type":"string","description":"PocketBase regulation id (e.g. \"abc123def456\"). Pass this OR slug, not both."},"slug":{"type":"string","description":"Regulation slug (e.g. \"uu-20-2023-asn\"). Pass this OR id, not both."}}}}' \
    '' harness schema get_regulation
expect 1 'Tool nope not found in registry' '' harness schema nope

finish
