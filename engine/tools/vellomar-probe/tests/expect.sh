# Sourced by the probe's test scripts: $probe is the program under test, $dir a scratch
# folder removed on exit; expect compares one run's output (standard error included) and
# exit status, expect_sh does so for a shell pipeline, and finish reports and exits.
probe="$1"
failures=0
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

# expect STATUS EXPECTED_OUTPUT ARGS...
expect() {
    want_status="$1"; want="$2"; shift 2
    got=$("$probe" "$@" 2>&1 </dev/null)
    status=$?
    if [ "$status" != "$want_status" ] || [ "$got" != "$want" ]; then
        echo "FAIL: $*"
        echo "  want ($want_status): $want"
        echo "  got  ($status): $got"
        failures=$((failures + 1))
    fi
}

# expect_sh STATUS EXPECTED_OUTPUT SHELL_COMMAND (the probe is $probe in it)
expect_sh() {
    want_status="$1"; want="$2"
    got=$(probe="$probe" sh -c "$3" 2>&1 </dev/null)
    status=$?
    if [ "$status" != "$want_status" ] || [ "$got" != "$want" ]; then
        echo "FAIL: $3"
        echo "  want ($want_status): $want"
        echo "  got  ($status): $got"
        failures=$((failures + 1))
    fi
}

# finish NAME: the verdict of the script.
finish() {
    if [ "$failures" -ne 0 ]; then
        echo "$failures failed"
        exit 1
    fi
    echo "$1 probe: all passed"
}
