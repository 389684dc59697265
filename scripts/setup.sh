#!/usr/bin/env bash
# One-command set-up on a fresh Debian machine.
#   scripts/setup.sh run   install, build, start the local database, open the program
#   scripts/setup.sh test  install, build, run every test
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
mode="${1:-run}"
build="${VN7_BUILD_DIR:-$root/build}"

packages=(
  build-essential cmake ninja-build ccache mold pkg-config
  qt6-base-dev libqt6sql6-mysql qt6-serialport-dev qt6-multimedia-dev libgl-dev libqt6svg6 qt6-translations-l10n
  mariadb-server mariadb-client
  libsodium-dev libxlsxwriter-dev libzip-dev libmariadb-dev libfreexl-dev libjpeg-dev
  breeze-icon-theme fonts-dejavu-core
  poppler-utils python3 python3-openpyxl python3-xlwt zip unzip xvfb xauth openssl
)

install_packages() {
  local missing=()
  local p
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  echo "Kurulacak paketler: ${missing[*]}"
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

configure_and_build() {
  local werror=OFF
  [ "${CI:-}" = true ] && werror=ON
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${VN7_BUILD_TYPE:-Release}" -DVN7_UNITY="${VN7_UNITY:-ON}" -DVN7_WERROR="$werror"
  cmake --build "$build" --parallel "$(nproc)"
}

install_packages
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
# A CI run starts from an empty cache that nobody uses again: storing into it only
# costs time.
if [ "${CI:-}" = true ]; then export CCACHE_DISABLE=1; fi
configure_and_build

case "$mode" in
  run)
    bin="$build/bin"
    "$bin/srv.sh"
    if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
      echo "Ekran bulunamadı; program Xvfb içinde açılıyor."
      exec xvfb-run -a "$bin/VelunatNefta7" "${@:2}"
    fi
    exec "$bin/VelunatNefta7" "${@:2}"
    ;;
  test)
    export QT_QPA_PLATFORM=offscreen
    cd "$build"
    exec ctest --output-on-failure --timeout 600 -j "$(nproc)"
    ;;
  *)
    echo "Kullanım: $0 run|test" >&2
    exit 2
    ;;
esac
