#!/bin/sh
# Runs the shell commands of tessarin-probe's harness family: one command through the local
# shell, the guard, the job log ceiling's layout, the redaction and the bash tools.
# Usage: harness_shell_test.sh PATH_TO_PROBE
. "$(dirname "$0")/../../../../tests/support/probe_expect.sh"

nl='
'
# Job logs go below the scratch folder, never into the developer's cache.
export XDG_CACHE_HOME="$work/cache"

# The local shell: exit codes are results, time-outs and cancellation are errors.
expect 0 "stdout: hi${nl}${nl}stderr: ${nl}exit: 3" '' harness exec 'echo hi; exit 3'
expect 0 "stdout: typed${nl}stderr: ${nl}exit: 0" '' harness exec --stdin typed 'cat'
expect 1 'error: ExecutionError(timeout): timeout: 0:00:00.300000' '' harness exec --timeout-ms 300 'sleep 5'
expect 1 'error: ExecutionError(aborted): aborted' '' harness exec --cancel-after-ms 200 'sleep 5'
expect 2 '' '' harness exec --timeout-ms x 'true'

# The guard: the protected pids start with the probe's own, the shims are written.
got=$("$probe" harness guard | sed -n '3,4p')
want="--- pkill${nl}#!/bin/sh"
if [ "$got" != "$want" ]; then
    echo "FAIL: guard"; echo "  want: $want"; echo "  got:  $got"; failures=$((failures + 1))
fi

# The ceiling: growing, crossing, a rewrite and the settle write; suspension below 1 GiB.
printf '100 100 51380000 600000' >"$work/pieces.txt"
expect 0 "append 100 bytes${nl}append 100 bytes${nl}append 1048624 bytes${nl}write at 200 1048624 bytes${nl}settle write at 200 1048624 bytes" \
    '' harness ceiling --pieces "$work/pieces.txt"
expect 0 'suspended' '' harness ceiling --pieces "$work/pieces.txt" --free-bytes 5
printf '100 x' >"$work/bad.txt"
expect 1 "append 100 bytes${nl}error: not a piece size: x" '' harness ceiling --pieces "$work/bad.txt"

# Redaction: a code-hosting token is masked, plain commands stay as they are.
token="gh""p_aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"
got=$("$probe" harness redact "echo $token" | head -1)
if [ "$got" != 'echo [REDACTED:GitHub-Token]' ]; then
    echo "FAIL: redact: $got"; failures=$((failures + 1))
fi
expect 0 'ls -la' '' harness redact 'ls -la'

# The bash tools through the registry; with --jobs a background job is listed and stopped on exit.
expect 0 'hi' '' harness --cwd "$work" bash '{"command":"echo hi"}'
expect 1 'Command exited with code 4' '' harness --cwd "$work" bash '{"command":"exit 4"}'
expect 0 'Background execution is not supported in this environment — run the command in the foreground with an explicit timeout.' \
    '' harness --cwd "$work" bash '{"command":"sleep 5","background":true}'
got=$(printf 'bash {"command":"sleep 30","background":true}\njobs\n' | "$probe" harness --jobs --cwd "$work" --session | sed -n '5p')
case "$got" in
    sh-1-*': running — sleep 30 (log: '"$work"/cache/*) ;;
    *) echo "FAIL: jobs listing: $got"; failures=$((failures + 1)) ;;
esac
expect 0 "No background jobs this session.${nl}--- ok" 'bash_job {"action":"status"}' harness --jobs --session

finish harness-shell
