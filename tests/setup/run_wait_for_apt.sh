#!/usr/bin/env bash
# scripts/wait-for-apt against locks held the way apt and dpkg hold them, in a
# scratch apt layout named by APT_CONFIG: the machine's own locks are never
# taken, so a real apt at work beside the test is not held up.
# Usage: run_wait_for_apt.sh SOURCE_DIR SCRATCH_DIR
set -euo pipefail
wait_for_apt="$1/scripts/wait-for-apt"
holder_script="$1/tests/setup/hold_lock.py"
scratch=$2
fail() { echo "FAIL: $*" >&2; exit 1; }
command -v python3 >/dev/null || fail "no python3; install it with: apt-get install -y python3"
command -v apt-config >/dev/null || fail "no apt-config: this test needs apt"

rm -rf "$scratch"
mkdir -p "$scratch"/dpkg "$scratch"/lists "$scratch"/archives
touch "$scratch/dpkg/status"
configure() {
    cat >"$scratch/apt.conf" <<CONF
Dir::State::status "$scratch/dpkg/status";
Dir::State::Lists "$scratch/lists/";
Dir::Cache::Archives "$scratch/archives/";
DPkg::Lock::Timeout "$1";
CONF
}
export APT_CONFIG="$scratch/apt.conf"
configure 30

# Polls a condition for up to 20 s.
until_true() {
    local what=$1
    shift
    for _ in $(seq 200); do
        if "$@"; then return 0; fi
        sleep 0.1
    done
    fail "$what: not within 20 s"
}
has_line() { grep -q -- "$2" "$1" 2>/dev/null; }
not_running() { ! kill -0 "$1" 2>/dev/null; }

# A holder of one lock file, taking it on "lock" and releasing it when fd 7 closes.
start_holder() {
    rm -f "$scratch/control" "$scratch/holder.out"
    mkfifo "$scratch/control"
    python3 "$holder_script" "$1" <"$scratch/control" >"$scratch/holder.out" &
    holder_pid=$!
    exec 7>"$scratch/control"
}
take_lock() {
    echo lock >&7
    until_true "the holder takes $1" has_line "$scratch/holder.out" locked
}
release_lock() {
    exec 7>&-
    wait "$holder_pid"
}

# Runs wait-for-apt in the background; its output in $scratch/out, its pid in $run_pid.
start_wait() {
    rm -f "$scratch/out"
    "$wait_for_apt" "$@" >"$scratch/out" 2>&1 7>&- &
    run_pid=$!
}
finish_wait() {
    until_true "wait-for-apt ends" not_running "$run_pid"
    run_status=0
    wait "$run_pid" || run_status=$?
}

# Nothing held: the command runs at once, and nothing else is said.
[ "$("$wait_for_apt" echo ran)" = ran ] || fail "with no lock held: not just the command's output"
status=0
"$wait_for_apt" sh -c 'exit 7' || status=$?
[ "$status" -eq 7 ] || fail "the command's exit status 7 came back as $status"

# Each of apt's locks held: it says once that it waits and for whom, runs
# nothing while the lock is held, and goes on once it is released.
for lock in dpkg/lock-frontend dpkg/lock lists/lock archives/lock; do
    start_holder "$scratch/$lock"
    take_lock "$lock"
    start_wait sh -c 'echo ran'
    until_true "$lock held: the line that it waits" has_line "$scratch/out" "Waiting up to 30 s"
    has_line "$scratch/out" "process $holder_pid, python3, holds $scratch/$lock" ||
        fail "$lock held: the line names neither the holder nor the lock: $(cat "$scratch/out")"
    ! has_line "$scratch/out" ran || fail "$lock held: the command ran while the lock was held"
    release_lock
    finish_wait
    [ "$run_status" -eq 0 ] || fail "$lock released: exit status $run_status"
    if [ "$(grep -c . "$scratch/out")" -ne 2 ] || [ "$(tail -n 1 "$scratch/out")" != ran ]; then
        fail "$lock released: not one waiting line and then the command: $(cat "$scratch/out")"
    fi
done

# A lock taken between the wait and the call: the failed call is made again once it is free.
start_holder "$scratch/dpkg/lock-frontend"
export scratch
# shellcheck disable=SC2016 # expanded by the command's own shell
start_wait sh -c '
    if [ -e "$scratch/first" ]; then echo ran; exit 0; fi
    touch "$scratch/first"
    echo lock >"$scratch/control"
    until grep -q locked "$scratch/holder.out"; do sleep 0.1; done
    exit 100'
until_true "a lock taken during the call: the line that it waits" has_line "$scratch/out" "Waiting"
release_lock
finish_wait
if [ "$run_status" -ne 0 ] || [ "$(tail -n 1 "$scratch/out")" != ran ]; then
    fail "a lock taken during the call: status $run_status, output: $(cat "$scratch/out")"
fi

# Held beyond the timeout: it gives up with apt's own status and runs nothing.
configure 1
start_holder "$scratch/lists/lock"
take_lock lists/lock
start_wait sh -c 'echo ran'
finish_wait
release_lock
[ "$run_status" -eq 100 ] || fail "held beyond the timeout: exit status $run_status, not 100"
has_line "$scratch/out" "still locked after 1 s: $scratch/lists/lock" ||
    fail "held beyond the timeout: no line saying so: $(cat "$scratch/out")"
! has_line "$scratch/out" ran || fail "held beyond the timeout: the command ran"
echo "wait-for-apt: all cases passed"
