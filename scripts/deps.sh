#!/usr/bin/env bash
# Installs what the build and the tests need, then builds SDL3 and unpacks
# Dear ImGui from Debian's source packages into a cache outside the checkout.
# Safe to run again: every step whose output is already there is skipped.
#
#   VANTOR_DEPS_DIR   cache folder (default ~/.cache/vantor-deps)
#
# Prints nothing but progress; the cache's "env.sh" tells the build where the
# dependencies are.
set -euo pipefail

DEPS_DIR="${VANTOR_DEPS_DIR:-$HOME/.cache/vantor-deps}"
mkdir -p "$DEPS_DIR"
DEPS_DIR="$(cd "$DEPS_DIR" && pwd)"
JOBS="$(nproc 2>/dev/null || echo 2)"

log() { echo "deps: $*"; }

SUDO=""
if [ "$(id -u)" != 0 ]; then SUDO="sudo"; fi

PACKAGES=(
  build-essential g++ cmake ninja-build pkg-config git ca-certificates dpkg-dev
  libspdlog-dev libfmt-dev zlib1g-dev libcglm-dev libfreetype-dev libpng-dev
  libavcodec-dev libavutil-dev libswscale-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  glslang-tools xvfb xauth mesa-vulkan-drivers xorriso fonts-dejavu-core
  clang libclang-rt-14-dev
  # what SDL3 is built against
  libx11-dev libxext-dev libxrandr-dev libxcursor-dev libxi-dev libxss-dev
  libxfixes-dev libxkbcommon-dev libwayland-dev wayland-protocols libdecor-0-dev
  libvulkan-dev libasound2-dev libpulse-dev libpipewire-0.3-dev libudev-dev
  libdbus-1-dev libdrm-dev libgbm-dev libegl-dev libgles-dev libgl-dev
)

install_packages() {
  local wanted=() p
  for p in "${PACKAGES[@]}"; do
    [[ "$p" == \#* ]] && continue
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      wanted+=("$p")
    fi
  done
  if [ "${#wanted[@]}" -eq 0 ]; then
    log "Debian packages present"
    return
  fi
  log "installing ${wanted[*]}"
  export DEBIAN_FRONTEND=noninteractive
  local out="$DEPS_DIR/apt-install.log"
  if ! { $SUDO apt-get update -qq && $SUDO apt-get install -y -qq --no-install-recommends "${wanted[@]}"; } >"$out" 2>&1; then
    cat "$out" >&2
    echo "deps: installing Debian packages failed" >&2
    exit 1
  fi
}

# The Debian archive URI this machine's apt already uses (never written into the repo).
archive_uri() {
  local uri=""
  if compgen -G "/etc/apt/sources.list.d/*.sources" >/dev/null; then
    uri="$(awk '/^URIs:/ {for (i = 2; i <= NF; i++) print $i}' /etc/apt/sources.list.d/*.sources \
      | grep -v -- '-security' | grep -i debian | head -n1 || true)"
  fi
  if [ -z "$uri" ] && [ -f /etc/apt/sources.list ]; then
    uri="$(awk '$1 == "deb" { for (i = 2; i <= NF; i++) if ($i ~ /^[a-z]+:\/\//) { print $i; break } }' \
      /etc/apt/sources.list | grep -v -- '-security' | grep -i debian | head -n1 || true)"
  fi
  if [ -z "$uri" ]; then
    echo "deps: cannot find the Debian archive in this machine's apt sources" >&2
    exit 1
  fi
  echo "${uri%/}"
}

# Private apt configuration for source packages of newer suites.
APT_DIR="$DEPS_DIR/apt"
apt_private() {
  local tool=apt-get
  if [ "$1" = showsrc ]; then tool=apt-cache; fi
  "$tool" -q \
    -o Dir::Etc::SourceList="$APT_DIR/sources.list" \
    -o Dir::Etc::SourceParts=/dev/null \
    -o Dir::State::Lists="$APT_DIR/lists" \
    -o Dir::Cache="$APT_DIR/cache" \
    -o Dir::Etc::Trusted=/usr/share/keyrings/debian-archive-keyring.gpg \
    -o Dir::Etc::TrustedParts=/dev/null \
    -o APT::Sandbox::User=root \
    "$@"
}

prepare_apt() {
  mkdir -p "$APT_DIR/lists/partial" "$APT_DIR/cache/archives/partial"
  local uri
  uri="$(archive_uri)"
  cat >"$APT_DIR/sources.list" <<SRC
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $uri trixie main
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $uri forky main
SRC
  # Refresh the private lists at most once a day.
  if [ -z "$(find "$APT_DIR/lists" -maxdepth 1 -name '*Sources*' -mtime -1 2>/dev/null | head -n1)" ]; then
    log "reading source lists"
    apt_private update >/dev/null
  fi
}

# Version of a source package in one suite, from the private lists.
source_version() {
  local pkg="$1" suite="$2"
  apt_private showsrc "$pkg" 2>/dev/null | awk -v s="$suite" '
    /^Package:/ { p = $2 } /^Version:/ { v = $2 }
    /^$/ { if (p != "") print v; p = "" }
    END { if (p != "") print v }' | sort -V | {
      if [ "$suite" = trixie ]; then grep -E '^3\.2\.' | tail -n1; else grep -E '^1\.92' | tail -n1; fi
    }
}

fetch_source() {
  local pkg="$1" ver="$2" dest="$3"
  local work="$DEPS_DIR/download/$pkg-$ver"
  if [ ! -d "$dest" ]; then
    rm -rf "$work" && mkdir -p "$work"
    log "fetching source $pkg $ver"
    (cd "$work" && apt_private source --download-only "$pkg=$ver" >/dev/null)
    (cd "$work" && dpkg-source --no-check -x ./*.dsc tree >/dev/null)
    mkdir -p "$(dirname "$dest")"
    mv "$work/tree" "$dest"
    rm -rf "$work"
  fi
}

build_sdl3() {
  local ver prefix stamp
  ver="$(source_version libsdl3 trixie)"
  [ -n "$ver" ] || { echo "deps: no libsdl3 3.2 source in trixie" >&2; exit 1; }
  prefix="$DEPS_DIR/sdl3"
  stamp="$prefix/.built-$ver"
  if [ -f "$stamp" ]; then
    log "SDL3 $ver present"
    return
  fi
  local src="$DEPS_DIR/src/libsdl3-$ver"
  fetch_source libsdl3 "$ver" "$src"
  log "building SDL3 $ver"
  rm -rf "$prefix" "$src/build"
  cmake -S "$src" -B "$src/build" -G Ninja \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DSDL_SHARED=ON -DSDL_STATIC=OFF -DSDL_TESTS=OFF -DSDL_EXAMPLES=OFF \
    -DSDL_TEST_LIBRARY=OFF -DSDL_INSTALL_TESTS=OFF -DSDL_RPATH=ON >/dev/null
  cmake --build "$src/build" -j "$JOBS" >/dev/null
  cmake --install "$src/build" >/dev/null
  rm -rf "$src/build"
  echo "$ver" >"$stamp"
  echo "$ver" >"$prefix/VERSION"
}

unpack_imgui() {
  local ver dest
  ver="$(source_version imgui forky)"
  [ -n "$ver" ] || { echo "deps: no imgui 1.92 source in forky" >&2; exit 1; }
  dest="$DEPS_DIR/imgui"
  if [ -f "$dest/.unpacked-$ver" ]; then
    log "Dear ImGui $ver present"
    return
  fi
  rm -rf "$dest"
  fetch_source imgui "$ver" "$dest"
  echo "$ver" >"$dest/.unpacked-$ver"
  echo "$ver" >"$dest/VERSION"
}

install_packages
prepare_apt
build_sdl3
unpack_imgui

cat >"$DEPS_DIR/env.sh" <<ENV
# Written by scripts/deps.sh
VANTOR_SDL3_DIR="$DEPS_DIR/sdl3"
VANTOR_IMGUI_DIR="$DEPS_DIR/imgui"
VANTOR_SDL3_VERSION="$(cat "$DEPS_DIR/sdl3/VERSION")"
VANTOR_IMGUI_VERSION="$(cat "$DEPS_DIR/imgui/VERSION")"
ENV
log "ready in $DEPS_DIR (SDL3 $(cat "$DEPS_DIR/sdl3/VERSION"), Dear ImGui $(cat "$DEPS_DIR/imgui/VERSION"))"
