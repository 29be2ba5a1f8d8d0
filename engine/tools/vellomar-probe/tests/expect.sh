# Sourced by the probe's test scripts: $probe is the program under test, $work a scratch
# folder removed on exit, and expect compares one run's output and exit status.
probe="$1"
failures=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# expect STATUS EXPECTED_OUTPUT INPUT ARGS...
expect() {
    want_status="$1"; want="$2"; input="$3"; shift 3
    got=$(printf '%s' "$input" | "$probe" "$@" 2>/dev/null)
    status=$?
    if [ "$status" != "$want_status" ] || [ "$got" != "$want" ]; then
        echo "FAIL: $* <<< $input"
        echo "  want ($want_status): $want"
        echo "  got  ($status): $got"
        failures=$((failures + 1))
    fi
}
