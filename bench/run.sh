#!/usr/bin/env bash
# Runs the database benchmarks on a private throwaway server. Builds nothing: build
# the targets first (vn7_veri_uretici and the vn7_bench_* programs).
#
#   bench/run.sh BUILD_DIR [kurs|zincir|hepsi] [extra options for the benchmarks]
#
# The server keeps its data in BUILD_DIR/benchdb/data on port 3430; each scale lives
# in its own database (vn7_bench_kurs, vn7_bench_zincir) and is generated only when
# it is not complete yet. Every program BUILD_DIR/bin/vn7_bench_* is run for each
# scale with --sunucu/--veritabani/--kullanici/--sifre-dosyasi; its output goes to
# the screen and to BUILD_DIR/benchdb/<program>_<scale>.md. The server is stopped at
# the end, also when a step fails.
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

out="$build/benchdb"
mkdir -p "$out"
export VN7_DATADIR="$out/data" VN7_DB_PORT=3430 VN7_PASSWORD_FILE="$out/password" VN7_DB_GRANT_ALL=1
user="${VN7_DB_USER:-velunat}"

"$ctl" start
trap '"$ctl" stop' EXIT

for s in "${scales[@]}"; do
  conn=(--sunucu "127.0.0.1:$VN7_DB_PORT" --veritabani "vn7_bench_$s" --kullanici "$user"
        --sifre-dosyasi "$VN7_PASSWORD_FILE")
  echo "== Veri: $s"
  "$generator" --olcek "$s" "${conn[@]}" --yeni --varsa-gec
  for b in "${benchmarks[@]}"; do
    name="$(basename "$b")"
    echo "== $name ($s)"
    "$b" "${conn[@]}" "$@" | tee "$out/${name}_$s.md"
  done
done
