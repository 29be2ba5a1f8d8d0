// The texts of the shell guard: the prelude that heads every command script and the two
// shim templates. They are POSIX shell (Debian's sh is dash) and are written for the Linux
// tools: procps `pkill`/`pgrep` and psmisc `killall`. Every path that sends a signal goes
// through the victim loop; only options that send nothing (help, version, signal lists)
// reach the real tools.

#include "app/packages/agent_harness/shell/shell_guard.h"

namespace tessarin::agent_harness {

QString bashGuardPrelude()
{
    // After "--" a "-N" argument is a process-group target wherever it stands: without that
    // rule `kill -- -PGID` would pass the application's own group on as a signal number. The
    // value of "-s" is a signal, never a target.
    return QStringLiteral(R"GUARD(# ── zeph bash-guard (gh-1763): self-defense prelude ──────────────────────
# Restore sh -c positional-parameter parity, then keep kill() from
# signaling the harness/ancestor pids exported via ZEPH_PROTECTED_PIDS.
set --
__zeph_protected() {
  for __zeph_w in ${ZEPH_PROTECTED_PIDS-}; do
    [ "$__zeph_w" = "$1" ] && return 0
  done
  return 1
}
kill() {
  __zeph_pos=0
  __zeph_hit=0
  __zeph_ddash=0
  __zeph_sigval=0
  __zeph_n=$#
  while [ "$__zeph_n" -gt 0 ]; do
    __zeph_a=$1
    shift
    __zeph_n=$((__zeph_n - 1))
    __zeph_keep=1
    __zeph_target=
    if [ "${__zeph_sigval-}" = 1 ]; then
      __zeph_sigval=0
      set -- "$@" "$__zeph_a"
      continue
    fi
    case "$__zeph_a" in
      --) __zeph_ddash=1 ;;
      -s|-n) [ "$__zeph_ddash" = 0 ] && __zeph_sigval=1 ;;
      ''|-|%*|-[A-Za-z]*) ;;
      -[0-9]*)
        if [ "$__zeph_pos" -gt 0 ] || [ "$__zeph_ddash" = 1 ]; then
          __zeph_target=${__zeph_a#-}
        fi ;;
      *) __zeph_target=$__zeph_a ;;
    esac
    if [ -n "$__zeph_target" ]; then
      if __zeph_protected "$__zeph_target"; then
        __zeph_keep=0
        __zeph_hit=1
      else
        __zeph_pos=$((__zeph_pos + 1))
      fi
    fi
    [ "$__zeph_keep" = 1 ] && set -- "$@" "$__zeph_a"
  done
  if [ "$__zeph_hit" = 0 ]; then
    command kill "$@"
    return $?
  fi
  __zeph_status=0
  if [ "$__zeph_pos" -gt 0 ]; then
    command kill "$@"
    __zeph_status=$?
  fi
  echo "zeph: kill skipped protected pid(s) (gh-1763 bash-guard)" >&2
  return $__zeph_status
}
)GUARD");
}

namespace {

    // The victim loop and the signal normalisation both shims share. `sig` holds "-NAME" or
    // "-N" (dash's kill takes no "SIG" prefix, so it is dropped); `out` becomes 1 once a
    // signal was delivered.
    QString victimLoop()
    {
        return QStringLiteral(R"LOOP(zeph_norm_sig() {
  s=${1#-}
  case $s in [Ss][Ii][Gg]?*) s=${s#???} ;; esac
  sig="-$s"
}
zeph_victims() {
  for p in "$@"; do
    case " ${ZEPH_PROTECTED_PIDS-} " in *" $p "*) continue ;; esac
    [ "$p" = "$$" ] && continue
    [ "$p" = "$PPID" ] && continue
    name=
    [ -n "$echo" ] && name=$(cat "/proc/$p/comm" 2>/dev/null)
    if [ -n "$sig" ]; then
      kill "$sig" "$p" 2>/dev/null || continue
    else
      kill -TERM "$p" 2>/dev/null || continue
    fi
    out=1
    count=$((count + 1))
    [ -n "$echo" ] && zeph_report "$name" "$p"
  done
}
)LOOP");
    }

} // namespace

QString pkillShimTemplate()
{
    return QStringLiteral(R"SHIM(#!/bin/sh
# zeph bash-guard shim for pkill (gh-1763): never signals the harness or its
# ancestor chain, the invoking shell, or itself.
# Victims are chosen by pgrep with the caller's own selection options, so every
# selection procps pkill offers is honoured; only help and version reach the
# real pkill, because they send no signal.
set -u
ZEPH_REAL_PKILL='__ZEPH_REAL_PKILL__'
ZEPH_REAL_PGREP='__ZEPH_REAL_PGREP__'
sig=
out=0
count=0
echo=
counting=
zeph_report() { printf '%s killed (pid %s)\n' "$1" "$2"; }
)SHIM") + victimLoop()
        + QStringLiteral(R"SHIM(for a in "$@"; do
  case $a in
    --) break ;;
    -h|-V|--help|--version) exec "$ZEPH_REAL_PKILL" "$@" ;;
  esac
done
# Rebuild the arguments as pgrep's: the signal, -c, -e and -q leave the list.
n=$#
want=
ddash=0
while [ "$n" -gt 0 ]; do
  a=$1
  shift
  n=$((n - 1))
  if [ -n "$want" ]; then
    [ "$want" = keep ] && set -- "$@" "$a"
    want=
    continue
  fi
  if [ "$ddash" = 1 ]; then
    set -- "$@" "$a"
    continue
  fi
  case $a in
    --) ddash=1; set -- "$@" "$a" ;;
    --signal) want=sig ;;
    --signal=*) zeph_norm_sig "${a#--signal=}" ;;
    --queue) want=drop ;;
    --queue=*) ;;
    --echo) echo=1 ;;
    --count) counting=1 ;;
    --full) set -- "$@" -f ;;
    --ignore-case) set -- "$@" -i ;;
    --newest) set -- "$@" -n ;;
    --oldest) set -- "$@" -o ;;
    --exact) set -- "$@" -x ;;
    --ignore-ancestors) set -- "$@" -A ;;
    --logpidfile) set -- "$@" -L ;;
    --pgroup|--group|--parent|--session|--terminal|--euid|--uid|--pidfile|--runstates|--older|--cgroup|--ns|--nslist)
      set -- "$@" "$a"; want=keep ;;
    --*) set -- "$@" "$a" ;;
    -[0-9]*) zeph_norm_sig "$a" ;;
    -[Ss][Ii][Gg][A-Za-z]*|-[A-Z][A-Z]*) zeph_norm_sig "$a" ;;
    -?*)
      opt=${a#-}
      kept=
      while [ -n "$opt" ]; do
        c=${opt%"${opt#?}"}
        opt=${opt#?}
        case $c in
          c) counting=1 ;;
          e) echo=1 ;;
          v|l|a|d|w)
            echo "pkill: invalid option -- '$c'" >&2
            exit 2 ;;
          q) if [ -n "$opt" ]; then opt=; else want=drop; fi ;;
          [gGPstuUFrO])
            kept="$kept$c"
            if [ -n "$opt" ]; then kept="$kept$opt"; opt=; else want=keep; fi ;;
          *) kept="$kept$c" ;;
        esac
      done
      [ -n "$kept" ] && set -- "$@" "-$kept" ;;
    *) set -- "$@" "$a" ;;
  esac
done
if [ "$want" = sig ]; then
  echo "pkill: option '--signal' requires an argument" >&2
  exit 2
fi
if [ "$want" = keep ]; then
  echo "pkill: option requires an argument" >&2
  exit 2
fi
pids=$("$ZEPH_REAL_PGREP" "$@" 2>/dev/null)
st=$?
if [ "$st" -ge 2 ]; then
  "$ZEPH_REAL_PGREP" "$@" >/dev/null
  exit 2
fi
if [ "$st" -ne 0 ]; then
  [ -n "$counting" ] && echo 0
  exit 1
fi
set --
for line in $pids; do
  set -- "$@" "${line%% *}"
done
zeph_victims "$@"
[ -n "$counting" ] && echo "$count"
[ "$out" = 1 ] && exit 0
exit 1
)SHIM");
}

QString killallShimTemplate()
{
    return QStringLiteral(R"SHIM(#!/bin/sh
# zeph bash-guard shim for killall (gh-1763): never signals the harness or
# its ancestor chain, the invoking shell, or itself.
# Processes are found with pgrep (exact names unless -r, -I as -i, -u as -u);
# options that psmisc killall offers but the guard cannot honour are refused
# instead of being passed on unguarded.
set -u
ZEPH_REAL_KILLALL='__ZEPH_REAL_KILLALL__'
ZEPH_REAL_PGREP='__ZEPH_REAL_PGREP__'
sig=
out=0
count=0
echo=
quiet=
regexp=
nocase=
user=
waiting=
zeph_report() { echo "Killed $1($2) with signal ${sig:--TERM}"; }
)SHIM") + victimLoop()
        + QStringLiteral(R"SHIM(while [ $# -gt 0 ]; do
  a=$1
  case $a in
    --) shift; break ;;
    -l|--list|-V|--version|--help) exec "$ZEPH_REAL_KILLALL" "$@" ;;
    --signal|-s)
      [ $# -ge 2 ] || exec "$ZEPH_REAL_KILLALL" "$@"
      zeph_norm_sig "$2"; shift ;;
    --signal=*) zeph_norm_sig "${a#--signal=}" ;;
    -s?*) zeph_norm_sig "${a#-s}" ;;
    --user|-u)
      [ $# -ge 2 ] || exec "$ZEPH_REAL_KILLALL" "$@"
      user=$2; shift ;;
    --user=*) user=${a#--user=} ;;
    -e|--exact) ;;
    -I|--ignore-case) nocase=1 ;;
    -r|--regexp) regexp=1 ;;
    -q|--quiet) quiet=1 ;;
    -v|--verbose) echo=1 ;;
    -w|--wait) waiting=1 ;;
    -[0-9]*) zeph_norm_sig "$a" ;;
    -[Ss][Ii][Gg][A-Za-z]*|-[A-Z][A-Z]*) zeph_norm_sig "$a" ;;
    -*)
      echo "killall: option $a is not available under the bash-guard (gh-1763)" >&2
      exit 2 ;;
    *) break ;;
  esac
  shift
done
if [ $# -eq 0 ] && [ -z "$user" ]; then
  exec "$ZEPH_REAL_KILLALL" "$@"
fi
zeph_select() {
  sel=
  [ -z "$regexp" ] && sel="$sel -x"
  [ -n "$nocase" ] && sel="$sel -i"
  if [ -n "$user" ]; then
    "$ZEPH_REAL_PGREP" $sel -u "$user" ${1+"--"} ${1+"$1"} 2>/dev/null
  else
    "$ZEPH_REAL_PGREP" $sel -- "$1" 2>/dev/null
  fi
}
zeph_kill_found() {
  found=$1
  shift
  set --
  for line in $found; do
    set -- "$@" "${line%% *}"
  done
  zeph_victims "$@"
  if [ -n "$waiting" ]; then
    for p in "$@"; do
      while kill -0 "$p" 2>/dev/null; do sleep 1; done
    done
  fi
}
if [ $# -eq 0 ]; then
  found=$(zeph_select)
  [ -n "$found" ] && zeph_kill_found "$found"
else
  for name in "$@"; do
    found=$(zeph_select "$name")
    if [ -z "$found" ]; then
      [ -z "$quiet" ] && echo "$name: no process found" >&2
      continue
    fi
    zeph_kill_found "$found"
  done
fi
[ "$out" = 1 ] && exit 0
exit 1
)SHIM");
}

} // namespace tessarin::agent_harness
