#!/bin/sh
# Runs the probe's chat-store commands over a scratch database: chats, messages, rewind,
# branches, compaction, retention and the active chat of a scope.
# Usage: agent_chat_test.sh PATH_TO_PROBE
. "$(dirname "$0")/../../../../tests/support/probe_expect.sh"
db="$work/chat/db.sqlite"
mkdir -p "$work/chat"
chat() { "$probe" agent chat --db "$db" --user u1 "$@" 2>/dev/null; }
# field NAME: the text value of "NAME" in the JSON on standard input.
field() { sed -n "s/.*\"$1\":\"\([^\"]*\)\".*/\1/p"; }

id=$(chat create '  ' | field id)
case "$id" in chat_*) ;; *) echo "FAIL: create gave \"$id\""; failures=$((failures + 1)) ;; esac
first=$(chat append "$id" user "/summarize  the   lease" | field id)
printf '[{"tool":"read","status":"needsApproval"}]' >"$work/tools.json"
second=$(chat append "$id" assistant "answer" --status error --tool-json "$work/tools.json" | field id)

expect_sh 0 '"title":"the lease"' "\"\$probe\" agent chat --db '$db' --user u1 rename $id ' the
  lease ' | grep -o '\"title\":\"[^\"]*\"'"
expect_sh 0 '"status":"error","error":"Failed to generate"' "\"\$probe\" agent chat --db '$db' --user u1 turns $id | grep -o '\"status\":\"error\",\"error\":\"[^\"]*\"'"
expect_sh 0 '"status":"denied","argsFull":"","resultFull":"","error":"Approval expired when the run ended"' "\"\$probe\" agent chat --db '$db' --user u1 turns $id | grep -o '\"status\":\"denied\"[^}]*ended\"'"
expect 1 'error: Message not found in session: nope' '' agent chat --db "$db" --user u1 branch "$id" nope
expect 1 'error: Source session not found: nope' '' agent chat --db "$db" --user u1 branch nope "$first"
expect_sh 0 '"title":"Branch: the lease"' "\"\$probe\" agent chat --db '$db' --user u1 branch $id $first | grep -o '\"title\":\"[^\"]*\"'"
expect 0 "{\"summary\":\"sum\",\"boundaryMessageId\":\"$second\",\"reason\":\"manual\",\"costUsd\":0.25,\"spendUsd\":0.25}" '' agent chat --db "$db" --user u1 compaction "$id" save "$second" sum --cost 0.25
chat stage-rewind "$id" "$second" >/dev/null
expect 0 "[\"$second\"]" '' agent chat --db "$db" --user u1 commit-rewind "$id"
expect 0 'null' '' agent chat --db "$db" --user u1 compaction "$id" show
expect_sh 0 '"lastOutcome":"interrupted"' "\"\$probe\" agent chat --db '$db' --user u1 claim $id >/dev/null; \"\$probe\" agent chat --db '$db' --user u1 torn | grep -c $id >/dev/null && \"\$probe\" agent chat --db '$db' --user u1 release $id interrupted | grep -o '\"lastOutcome\":\"[^\"]*\"'"
expect 0 '[]' '' agent chat --db "$db" --user u1 torn

# The active chat: set, then "new" reuses an empty chat and leaves the one with messages.
expect 0 "{\"active\":\"$id\"}" '' agent chat --db "$db" --user u1 active global set "$id"
fresh=$(chat active global new | field active)
[ -n "$fresh" ] && [ "$fresh" != "$id" ] || { echo "FAIL: new chat gave \"$fresh\""; failures=$((failures + 1)); }
expect 0 "{\"active\":\"$fresh\"}" '' agent chat --db "$db" --user u1 active global new pb1
expect 0 '{"deleted":0}' '' agent chat --db "$db" --user u1 active global prune
expect 0 '{"deleted":["nope"]}' '' agent chat --db "$db" --user u1 delete nope
expect 2 '' '' agent chat --db "$db" --user u1 fly

finish "agent chat"
