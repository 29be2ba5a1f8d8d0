# Sourced by the probe's test scripts: $probe is the program under test, $work a scratch
# folder removed on exit. expect compares one run's standard output and exit status,
# expect_err does so with standard error included, expect_sh for a shell pipeline, and
# finish reports and exits.
probe="$1"
failures=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# report COMMAND WANT_STATUS WANT GOT_STATUS GOT
report() {
    if [ "$2" != "$4" ] || [ "$3" != "$5" ]; then
        echo "FAIL: $1"
        echo "  want ($2): $3"
        echo "  got  ($4): $5"
        failures=$((failures + 1))
    fi
}

# expect STATUS EXPECTED_OUTPUT INPUT ARGS...
expect() {
    want_status="$1"; want="$2"; input="$3"; shift 3
    got=$(printf '%s' "$input" | "$probe" "$@" 2>/dev/null)
    report "$* <<< $input" "$want_status" "$want" "$?" "$got"
}

# expect_err STATUS EXPECTED_OUTPUT ARGS...
expect_err() {
    want_status="$1"; want="$2"; shift 2
    got=$("$probe" "$@" 2>&1 </dev/null)
    report "$*" "$want_status" "$want" "$?" "$got"
}

# expect_sh STATUS EXPECTED_OUTPUT SHELL_COMMAND (the probe is $probe in it)
expect_sh() {
    want_status="$1"; want="$2"
    got=$(probe="$probe" sh -c "$3" 2>&1 </dev/null)
    report "$3" "$want_status" "$want" "$?" "$got"
}

# finish NAME: the verdict of the script.
finish() {
    if [ "$failures" -ne 0 ]; then
        echo "$failures failed"
        exit 1
    fi
    echo "$1 probe: all passed"
}
