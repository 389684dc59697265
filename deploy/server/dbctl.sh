#!/usr/bin/env bash
# The program's own MariaDB server, kept in a private data folder beside the program.
#   dbctl.sh init|start|stop|status
#   dbctl.sh start --no-init   starts only an existing data folder, as it is: no new
#                              folder, no database or account made (the backup tool's start)
# Environment (all optional):
#   VN7_DATADIR        data folder (default: VeriTabani beside this script)
#   VN7_DB_PORT        loopback TCP port (default 3407)
#   VN7_DB_NAME        database created on first start (default VelunatNefta7Data)
#   VN7_DB_USER        program's database account (default velunat)
#   VN7_PASSWORD_FILE  where a newly made account password is written (mode 600) instead
#                      of the program's settings file; used by the tests
#   VN7_DB_GRANT_ALL   1 = the account may create other databases (test servers)
#   VN7_DB_LOWER_CASE  the server's lower_case_table_names (default 1); test servers run
#                      with the stock 0, as a shared server does, so that a table name
#                      spelt in another case than the schema's fails there too
#   VN7_DB_LOG_SIZE    size of the InnoDB redo log (default: the server's, 96M); test
#                      servers keep it small so that their data folders archive quickly
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
DATADIR="${VN7_DATADIR:-$here/VeriTabani}"
PORT="${VN7_DB_PORT:-3407}"
DBNAME="${VN7_DB_NAME:-VelunatNefta7Data}"
DBUSER="${VN7_DB_USER:-velunat}"
SOCKET="$DATADIR/mysqld.sock"
PIDFILE="$DATADIR/mysqld.pid"
ERRLOG="$DATADIR/mysqld.err"
# Temporary tables get a folder of the server's own: a server starting up removes
# every temporary table it finds in its temporary folder, so a shared /tmp lets one
# server's start break another's work (or its first set-up).
DBTMP="${DATADIR%/}.gecici"
OSUSER="$(id -un)"

die() { echo "HATA: $*" >&2; exit "${2:-1}"; }

find_bin() {
  local name
  for name in "$@"; do
    if command -v "$name" >/dev/null 2>&1; then command -v "$name"; return 0; fi
    if [ -x "/usr/sbin/$name" ]; then echo "/usr/sbin/$name"; return 0; fi
  done
  return 1
}

# The data folder is made with a socket-authenticated account named after the system
# user that owns it ("root" only when that user is root).
client() { "$(find_bin mariadb mysql)" --no-defaults --protocol=socket --socket="$SOCKET" -u "$OSUSER" "$@"; }

server_pid() {
  [ -f "$PIDFILE" ] || return 1
  local pid
  pid="$(cat "$PIDFILE" 2>/dev/null)" || return 1
  [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null && echo "$pid"
}

is_up() { "$(find_bin mariadb-admin mysqladmin)" --no-defaults --protocol=socket --socket="$SOCKET" -u "$OSUSER" ping >/dev/null 2>&1; }

port_in_use() { (exec 3<>"/dev/tcp/127.0.0.1/$PORT") 2>/dev/null; }

do_init() {
  [ -d "$DATADIR/mysql" ] && return 0
  mkdir -p "$DATADIR" "$DBTMP"
  echo "Veritabanı klasörü hazırlanıyor: $DATADIR"
  "$(find_bin mariadb-install-db mysql_install_db)" --no-defaults --datadir="$DATADIR" --tmpdir="$DBTMP" \
      --user="$OSUSER" --auth-root-authentication-method=socket --auth-root-socket-user="$OSUSER" \
      --skip-test-db --lower-case-table-names="${VN7_DB_LOWER_CASE:-1}" >"$DATADIR/install.log" 2>&1 \
    || { cat "$DATADIR/install.log" >&2; die "Veritabanı klasörü hazırlanamadı."; }
}

random_password() { head -c 24 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' | head -c 24; }

save_password() {
  if [ -n "${VN7_PASSWORD_FILE:-}" ]; then
    (umask 077; printf '%s' "$1" >"$VN7_PASSWORD_FILE")
  elif [ -x "$here/VelunatAyar" ]; then
    printf '%s' "$1" | "$here/VelunatAyar" baglanti --sunucu "127.0.0.1:$PORT" --veritabani "$DBNAME" \
        --kullanici "$DBUSER" --db-yolu "$DATADIR/"
  else
    echo "Ayar aracı (VelunatAyar) bulunamadı." >&2
    return 1
  fi
}

# First start: the database and the program's account. The account password is made
# here, never built in, and handed to the settings file in its protected form before
# the account exists: a start that fails on the way leaves no account whose password
# nobody knows, and the next start does it all again.
bootstrap() {
  if client -N -e "SHOW DATABASES LIKE '$DBNAME'" | grep -q .; then return 0; fi
  local pw grants
  pw="$(random_password)"
  save_password "$pw" || die "Veritabanı şifresi ayar dosyasına yazılamadı; veritabanı oluşturulmadı."
  if [ "${VN7_DB_GRANT_ALL:-0}" = 1 ]; then grants="*.*"; else grants="\`$DBNAME\`.*"; fi
  # the database comes last, so its presence means the whole first start went through
  client <<SQL || die "Veritabanı hesabı oluşturulamadı."
CREATE OR REPLACE USER '$DBUSER'@'127.0.0.1' IDENTIFIED BY '$pw';
CREATE OR REPLACE USER '$DBUSER'@'localhost' IDENTIFIED BY '$pw';
GRANT ALL PRIVILEGES ON $grants TO '$DBUSER'@'127.0.0.1';
GRANT ALL PRIVILEGES ON $grants TO '$DBUSER'@'localhost';
FLUSH PRIVILEGES;
CREATE DATABASE IF NOT EXISTS \`$DBNAME\` CHARACTER SET utf8mb4 COLLATE utf8mb4_turkish_ci;
SQL
  echo "Veritabanı \"$DBNAME\" oluşturuldu."
}

do_start() {
  local existing_only=0
  [ "${1:-}" = "--no-init" ] && existing_only=1
  if [ "$existing_only" = 1 ]; then
    # A missing or emptied folder after a failed restore must not turn into an empty server.
    [ -d "$DATADIR/mysql" ] || die "Veri klasörü bulunamadı ya da boş: $DATADIR. Yeni bir veri klasörü oluşturulmadı." 4
  else
    do_init
  fi
  if server_pid >/dev/null; then
    if is_up; then
      [ "$existing_only" = 1 ] || bootstrap
      echo "Veritabanı sunucusu zaten çalışıyor (port $PORT)."
      return 0
    fi
  fi
  if port_in_use; then
    die "Port $PORT başka bir program tarafından kullanılıyor. Sunucu başlatılamadı; VN7_DB_PORT ile başka bir port seçin." 3
  fi
  rm -f "$SOCKET" "$PIDFILE"
  mkdir -p "$DBTMP"
  local mariadbd
  mariadbd="$(find_bin mariadbd mysqld)" || die "mariadbd bulunamadı (mariadb-server paketi kurulu mu?)."
  nohup "$mariadbd" --no-defaults --datadir="$DATADIR" --tmpdir="$DBTMP" --socket="$SOCKET" --pid-file="$PIDFILE" \
      --port="$PORT" --bind-address=127.0.0.1 --log-error="$ERRLOG" --user="$OSUSER" \
      --character-set-server=utf8mb4 --collation-server=utf8mb4_turkish_ci \
      --sql-mode=STRICT_TRANS_TABLES,ERROR_FOR_DIVISION_BY_ZERO,NO_ENGINE_SUBSTITUTION \
      --innodb-fast-shutdown=0 ${VN7_DB_LOG_SIZE:+--innodb-log-file-size="$VN7_DB_LOG_SIZE"} --lower-case-table-names="${VN7_DB_LOWER_CASE:-1}" --skip-name-resolve --max-allowed-packet=64M \
      </dev/null >/dev/null 2>&1 &
  local i
  for i in $(seq 1 120); do
    is_up && break
    sleep 0.25
  done
  is_up || { tail -n 20 "$ERRLOG" >&2 2>/dev/null || true; die "Veritabanı sunucusu başlatılamadı."; }
  [ "$existing_only" = 1 ] || bootstrap
  echo "Veritabanı sunucusu çalışıyor (port $PORT)."
}

# Waits for the server to be really gone, so its files can be copied safely.
do_stop() {
  local pid
  pid="$(server_pid)" || { echo "Veritabanı sunucusu çalışmıyor."; return 0; }
  kill -TERM "$pid" 2>/dev/null || true
  local i
  for i in $(seq 1 600); do
    kill -0 "$pid" 2>/dev/null || { echo "Veritabanı sunucusu durduruldu."; return 0; }
    sleep 0.1
  done
  die "Veritabanı sunucusu durmadı (pid $pid)."
}

do_status() {
  if server_pid >/dev/null && is_up; then echo "çalışıyor"; return 0; fi
  echo "durdu"; return 1
}

case "${1:-}" in
  init) do_init ;;
  start) do_start "${2:-}" ;;
  stop) do_stop ;;
  status) do_status ;;
  *) echo "Kullanım: $0 init|start|stop|status" >&2; exit 2 ;;
esac
