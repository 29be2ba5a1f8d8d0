#!/bin/sh
# Runs vellomar-probe on a dense JSON array under an address-space limit: reading it must
# end with "error: memory limit exceeded" and status 1, never with an abort. A file over
# the input cap is refused from its size before it is read.
# Usage: memory_test.sh PATH_TO_PROBE
probe="$1"
failures=0
limit=$((512 * 1024 * 1024))

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A sanitizer build reserves far more address space than the limit; such a build cannot
# run under it at all, so the test is skipped there.
if ! prlimit --as=$limit "$probe" json types >/dev/null 2>&1; then
    echo "the probe cannot start under a $limit-byte address-space limit; skipped"
    exit 77
fi

# 32 MB of "0,": 16 million numbers, several gigabytes as values.
{
    printf '['
    yes '0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0' | head -n 1000000 | tr '\n' ','
    printf '0]'
} >"$work/dense.json"
# 32 MB of "{},": each empty object is a map of its own in a value tree.
{
    printf '['
    yes '{},{},{},{},{},{},{},{},{},{}' | head -n 1000000 | tr '\n' ','
    printf '{}]'
} >"$work/objects.json"

# expect_refusal WANT_PREFIX ARGS...
expect_refusal() {
    want="$1"; shift
    got=$(prlimit --as=$limit "$probe" "$@" 2>&1 >/dev/null)
    status=$?
    case "$got" in
    "$want"*) [ "$status" = 1 ] || { echo "FAIL: $*: status $status"; failures=$((failures + 1)); } ;;
    *) echo "FAIL: $*: status $status, $got"; failures=$((failures + 1)) ;;
    esac
}

expect_refusal 'error: memory limit exceeded' json parse "$work/dense.json"
expect_refusal 'error: memory limit exceeded' json read Pos --from tree "$work/objects.json"
expect_refusal 'error: memory limit exceeded' json read Pos --from content "$work/dense.json"

# A sparse file just over 1 GiB: refused from its size, so the limit is never approached.
truncate -s $((1024 * 1024 * 1024 + 1)) "$work/huge.json"
expect_refusal "error: $work/huge.json is larger than 1 GiB" json parse "$work/huge.json"
expect_refusal "error: $work/huge.json is larger than 1 GiB" doc roundtrip "$work/huge.json"

[ "$failures" = 0 ] || exit 1
echo "all memory cases passed"
