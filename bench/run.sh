#!/usr/bin/env bash
# Runs the database benchmarks on a private throwaway server. Builds nothing: build
# the targets first (vn7_veri_uretici and the vn7_bench_* programs).
#
#   bench/run.sh BUILD_DIR [kurs|zincir|hepsi] [extra options for the benchmarks]
#
# The server keeps its data in BUILD_DIR/benchdb/data on port 3430 (VN7_BENCH_PORT)
# with a temporary folder of its own (BUILD_DIR/benchdb/tmp: servers sharing the
# system's one trip over each other's temporary tables); each scale lives in its own
# database (vn7_bench_kurs, vn7_bench_zincir) and is generated only when it is not
# complete yet. Every program BUILD_DIR/bin/vn7_bench_* that takes a database
# (--veritabani) is run for each scale with the connection options and the server's
# pid file, so it counts the server's CPU time too; its output goes to the screen and
# to BUILD_DIR/benchdb/<program>_<scale>.md. The server is stopped at the end, also
# when a step fails.
#
# VN7_BENCH_CPU=0 puts the server and every benchmark on that one CPU (taskset), as
# on a machine with no idle core; the data is generated before that.
set -euo pipefail

[ $# -ge 1 ] || { echo "Kullanım: $0 BUILD_DIR [kurs|zincir|hepsi] [seçenekler...]" >&2; exit 2; }
build="$(cd "$1" && pwd)"
shift
scale="${1:-hepsi}"
[ $# -ge 1 ] && shift
case "$scale" in
  kurs|zincir) scales=("$scale") ;;
  hepsi) scales=(kurs zincir) ;;
  *) echo "Bilinmeyen ölçek: $scale (kurs, zincir veya hepsi)" >&2; exit 2 ;;
esac

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
ctl="$here/../deploy/server/dbctl.sh"
generator="$build/bin/vn7_veri_uretici"
[ -x "$generator" ] || { echo "Önce derleyin: $generator yok." >&2; exit 1; }
shopt -s nullglob
benchmarks=("$build"/bin/vn7_bench_*)
shopt -u nullglob
[ ${#benchmarks[@]} -gt 0 ] || { echo "Önce derleyin: $build/bin/vn7_bench_* yok." >&2; exit 1; }

# Only the programs that take a database; the others read database options as their
# own arguments.
db_benchmarks=()
for b in "${benchmarks[@]}"; do
  if "$b" --help 2>/dev/null | grep -q -- '--veritabani'; then db_benchmarks+=("$b"); fi
done
[ ${#db_benchmarks[@]} -gt 0 ] || { echo "Veritabanı ölçümü yok: $build/bin/vn7_bench_*" >&2; exit 1; }

out="$build/benchdb"
mkdir -p "$out/tmp"
export VN7_DATADIR="$out/data" VN7_DB_PORT="${VN7_BENCH_PORT:-3430}" VN7_PASSWORD_FILE="$out/password" VN7_DB_GRANT_ALL=1
user="${VN7_DB_USER:-velunat}"
pidfile="$VN7_DATADIR/mysqld.pid"

TMPDIR="$out/tmp" "$ctl" start
trap '"$ctl" stop' EXIT
pin=()
if [ -n "${VN7_BENCH_CPU:-}" ]; then
  pin=(taskset -c "$VN7_BENCH_CPU")
fi

for s in "${scales[@]}"; do
  conn=(--sunucu "127.0.0.1:$VN7_DB_PORT" --veritabani "vn7_bench_$s" --kullanici "$user"
        --sifre-dosyasi "$VN7_PASSWORD_FILE")
  echo "== Veri: $s"
  if [ -n "${VN7_BENCH_CPU:-}" ]; then taskset -a -pc 0-"$(($(nproc) - 1))" "$(cat "$pidfile")" >/dev/null; fi
  "$generator" --olcek "$s" "${conn[@]}" --yeni --varsa-gec
  if [ -n "${VN7_BENCH_CPU:-}" ]; then taskset -a -pc "$VN7_BENCH_CPU" "$(cat "$pidfile")" >/dev/null; fi
  for b in "${db_benchmarks[@]}"; do
    name="$(basename "$b")"
    echo "== $name ($s)"
    "${pin[@]}" "$b" "${conn[@]}" --sunucu-pid-dosyasi "$pidfile" "$@" | tee "$out/${name}_$s.md"
  done
done
