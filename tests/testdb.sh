#!/usr/bin/env bash
# Throwaway MariaDB server for the tests, started with the program's own server script.
#   testdb.sh start|stop DIR PORT
set -euo pipefail
cmd="$1"; dir="$2"; port="$3"
ctl="$(cd "$(dirname "${BASH_SOURCE[0]}")/../deploy/server" && pwd)/dbctl.sh"
export VN7_DATADIR="$dir/data" VN7_DB_PORT="$port" VN7_PASSWORD_FILE="$dir/password" VN7_DB_GRANT_ALL=1
export VN7_DB_USER=vn7test
mkdir -p "$dir"
case "$cmd" in
  start)
    # A server left over from an interrupted run is reused; a fresh folder each time
    # would make the run slower without making it more honest.
    "$ctl" start
    ;;
  stop) "$ctl" stop ;;
esac
