#!/usr/bin/env bash
# Throwaway MariaDB server for the tests, started with the program's own server script.
#   testdb.sh start|stop DIR PORT
set -euo pipefail
cmd="$1"; dir="$2"; port="$3"
ctl="$(cd "$(dirname "${BASH_SOURCE[0]}")/../deploy/server" && pwd)/dbctl.sh"
export VN7_DATADIR="$dir/data" VN7_DB_PORT="$port" VN7_PASSWORD_FILE="$dir/password" VN7_DB_GRANT_ALL=1
export VN7_DB_USER=vn7test
# Table names are case-sensitive here, as on a stock shared server.
export VN7_DB_LOWER_CASE=0
mkdir -p "$dir"
case "$cmd" in
  start)
    # A server left over from an interrupted run is reused; a fresh folder each time
    # would make the run slower without making it more honest.
    "$ctl" start
    # A server left running by an older run may carry another setting: start it again.
    setting="$(mariadb --no-defaults --protocol=socket --socket="$dir/data/mysqld.sock" -u "$(id -un)" -N \
      -e 'SELECT @@lower_case_table_names' 2>/dev/null || true)"
    if [ -n "$setting" ] && [ "$setting" != "$VN7_DB_LOWER_CASE" ]; then
      "$ctl" stop
      "$ctl" start
    fi
    ;;
  stop) "$ctl" stop ;;
esac
