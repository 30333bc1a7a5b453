#!/bin/sh
# The schedule printout into a PDF file, whole processes, against
# LibreOffice Calc converting the same grid from CSV to PDF where it is
# installed; medians of alternating runs. --install first installs Debian's
# LibreOffice Calc without its desktop parts when it is missing (the build
# itself never needs it).
#
#   bench/print_ratio.sh [--install] [BUILD_DIR] [EMPLOYEES] [RUNS]
set -eu

install=0
if [ "${1:-}" = "--install" ]; then
    install=1
    shift
fi
if [ "$install" = 1 ] && ! command -v soffice >/dev/null && ! command -v libreoffice >/dev/null; then
    if [ "$(id -u)" -eq 0 ]; then sudo=; else sudo=sudo; fi
    export DEBIAN_FRONTEND=noninteractive
    $sudo apt-get update -q
    $sudo apt-get install -y -q --no-install-recommends libreoffice-calc-nogui
fi

build=${1:-build}
employees=${2:-32767}
runs=${3:-5}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/make_demo_data" --employees "$employees" "$work/windows" "$work/data" >/dev/null
export HOME="$work" QUORVANT_WINDIR="$work/windows"
week="$work/data/sample.sch"
"$build/quorvant" export "$week" --csv "$work/grid.csv" >/dev/null

now_ms() { date +%s%3N; }
time_one() {
    start=$(now_ms)
    "$@" >/dev/null 2>&1
    echo $(($(now_ms) - start))
}
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

office=$(command -v soffice || command -v libreoffice || true)
: >"$work/q"
: >"$work/o"
i=0
while [ "$i" -lt "$runs" ]; do
    time_one "$build/quorvant" print schedule "$week" --pdf "$work/week.pdf" >>"$work/q"
    if [ -n "$office" ]; then
        time_one "$office" --headless --convert-to pdf --outdir "$work" "$work/grid.csv" >>"$work/o"
    fi
    i=$((i + 1))
done

q=$(median <"$work/q")
pages=$(pdfinfo "$work/week.pdf" 2>/dev/null | awk '/^Pages:/ { print $2 }')
echo "quorvant print schedule  median ${q} ms (${employees} employees, ${pages:-?} pages, ${runs} runs)"
if [ -z "$office" ]; then
    echo "LibreOffice is not installed: no ratio"
    exit 0
fi
o=$(median <"$work/o")
echo "LibreOffice CSV to PDF   median ${o} ms"
awk -v q="$q" -v o="$o" 'BEGIN { printf "printout ratio %.3f of LibreOffice'"'"'s time\n", q / o }'
