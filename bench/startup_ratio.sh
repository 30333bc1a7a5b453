#!/bin/sh
# Start-up of the scheduler against a bare Qt Widgets program: whole
# processes from exec to a mapped main window (both end through the
# QUORVANT_SCREENSHOT timers), run alternately, medians compared.
#
#   bench/startup_ratio.sh [BUILD_DIR] [RUNS] [OTHER_BUILD_DIR]
#
# With OTHER_BUILD_DIR (an earlier build, say) its scheduler runs in the
# same alternation, so that both are measured under the same load.
#
# Runs on Qt's offscreen screen unless QT_QPA_PLATFORM says otherwise; for
# the X11 path run it as
#   QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1400x900x24" bench/startup_ratio.sh
set -eu

build=${1:-build}
runs=${2:-15}
other=${3:-}
: "${QT_QPA_PLATFORM:=offscreen}"
export QT_QPA_PLATFORM

# The hook's two timers (300 ms, then 500 ms) are the same in both programs
# and are taken off before the ratio.
hook_ms=800

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/make_demo_data" "$work/windows" "$work/data" >/dev/null
export HOME="$work" QUORVANT_WINDIR="$work/windows"
export QUORVANT_SCREENSHOT="$work/shot.png"

now_ms() { date +%s%3N; }

time_one() {
    start=$(now_ms)
    "$@" >/dev/null 2>&1
    echo $(($(now_ms) - start))
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

: >"$work/q"
: >"$work/b"
: >"$work/o"
# One warm-up each so that all start from the page cache.
time_one "$build/quorvant" >/dev/null
time_one "$build/bench/bare_window" >/dev/null
[ -z "$other" ] || time_one "$other/quorvant" >/dev/null
i=0
while [ "$i" -lt "$runs" ]; do
    time_one "$build/quorvant" >>"$work/q"
    time_one "$build/bench/bare_window" >>"$work/b"
    [ -z "$other" ] || time_one "$other/quorvant" >>"$work/o"
    i=$((i + 1))
done

q=$(median <"$work/q")
b=$(median <"$work/b")
echo "quorvant     median ${q} ms (${runs} runs, ${hook_ms} ms of it the hook's timers)"
echo "bare_window  median ${b} ms"
awk -v q="$q" -v b="$b" -v h="$hook_ms" 'BEGIN {
    printf "start-up ratio %.2fx (whole processes %.2fx)\n", (q - h) / (b - h), q / b }'
if [ -n "$other" ]; then
    o=$(median <"$work/o")
    echo "other quorvant median ${o} ms ($other)"
    awk -v o="$o" -v b="$b" -v h="$hook_ms" 'BEGIN {
        printf "other start-up ratio %.2fx (whole processes %.2fx)\n", (o - h) / (b - h), o / b }'
fi

libs() { ldd "$1" | grep -c '=>'; }
# Everything the dynamic loader maps up to the end, plugins included.
loaded() { LD_DEBUG=files "$1" 2>&1 >/dev/null | grep -c 'generating link map'; }
relocations() {
    LD_DEBUG=statistics "$1" 2>&1 >/dev/null | awk '/ number of relocations:/ { n = $NF } END { print n }'
}
echo "shared libraries linked: quorvant $(libs "$build/quorvant"), bare_window $(libs "$build/bench/bare_window")"
echo "objects loaded at run time: quorvant $(loaded "$build/quorvant"), bare_window $(loaded "$build/bench/bare_window")"
echo "relocations at start: quorvant $(relocations "$build/quorvant"), bare_window $(relocations "$build/bench/bare_window")"
