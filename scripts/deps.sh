#!/usr/bin/env bash
# Installs what the build and the tests need, then builds SDL3 and unpacks
# Dear ImGui from Debian's source packages into a cache outside the checkout.
# Safe to run again: every step whose output is already there is skipped.
#
#   VANTOR_DEPS_DIR       cache folder (default ~/.cache/vantor-deps)
#   VANTOR_DEBIAN_MIRROR  Debian archive to read the source packages from
#                         (default: the one this machine's apt uses)
#
# Prints nothing but progress; the cache's "env.sh" tells the build where the
# dependencies are. When it fails, its last line says what failed and what to
# do about it.
set -Eeuo pipefail

DEPS_DIR="${VANTOR_DEPS_DIR:-$HOME/.cache/vantor-deps}"
mkdir -p "$DEPS_DIR"
DEPS_DIR="$(cd "$DEPS_DIR" && pwd)"
JOBS="$(nproc 2>/dev/null || echo 2)"
AGAIN="then run scripts/deps.sh again"

log() { echo "deps: $*"; }
warn() { echo "deps: $*" >&2; }
# Ends the run; the message is the last line printed.
fail() {
  echo "deps: $*" >&2
  exit 1
}
# One run at a time: the run, test and fuzz commands each start with this
# script, and two runs at once would rewrite the same files in the cache.
exec 9>"$DEPS_DIR/.lock"
flock 9 || fail "could not lock $DEPS_DIR/.lock; $AGAIN"
# Shows the end of a step's log, then fails with the message.
fail_with_log() {
  local file="$1"
  shift
  tail -n 30 "$file" >&2 || true
  fail "$* (full log: $file)"
}

# Whatever fails without a message of its own still names its step.
STEP="starting"
on_error() {
  local status="$1"
  if [ "$BASH_SUBSHELL" -eq 0 ]; then
    echo "deps: failed while $STEP (status $status); fix what the messages above say, $AGAIN" >&2
  fi
  exit "$status"
}
trap 'on_error $?' ERR

SUDO=""
if [ "$(id -u)" != 0 ]; then SUDO="sudo"; fi

PACKAGES=(
  build-essential g++ cmake ninja-build pkg-config git ca-certificates dpkg-dev ccache
  debian-archive-keyring
  libspdlog-dev libfmt-dev zlib1g-dev libcglm-dev libfreetype-dev libpng-dev nettle-dev
  libavcodec-dev libavutil-dev libswscale-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  glslang-tools xvfb xauth mesa-vulkan-drivers xorriso fonts-dejavu-core x11-apps xdotool
  clang libclang-rt-14-dev lld
  # what SDL3 is built against
  libx11-dev libxext-dev libxrandr-dev libxcursor-dev libxi-dev libxss-dev
  libxfixes-dev libxkbcommon-dev libwayland-dev wayland-protocols libdecor-0-dev
  libvulkan-dev libasound2-dev libpulse-dev libpipewire-0.3-dev libudev-dev
  libdbus-1-dev libdrm-dev libgbm-dev libegl-dev libgles-dev libgl-dev
)

install_packages() {
  STEP="installing Debian packages"
  local names=() wanted=() p status
  declare -A installed=()
  for p in "${PACKAGES[@]}"; do [[ "$p" == \#* ]] || names+=("$p"); done
  while IFS=$'\t' read -r p status; do
    [ "$status" != "install ok installed" ] || installed[$p]=1
  done < <(dpkg-query -W -f='${Package}\t${Status}\n' "${names[@]}" 2>/dev/null || true)
  for p in "${names[@]}"; do [ -n "${installed[$p]:-}" ] || wanted+=("$p"); done
  if [ "${#wanted[@]}" -eq 0 ]; then
    log "Debian packages present"
    return
  fi
  if [ -n "$SUDO" ] && ! command -v sudo >/dev/null; then
    fail "missing Debian packages: ${wanted[*]}; install them as root (apt-get install ${wanted[*]}), $AGAIN"
  fi
  log "installing ${wanted[*]}"
  export DEBIAN_FRONTEND=noninteractive
  local out="$DEPS_DIR/apt-install.log"
  if ! { $SUDO apt-get update -qq && $SUDO apt-get install -y -qq --no-install-recommends "${wanted[@]}"; } >"$out" 2>&1; then
    fail_with_log "$out" "installing Debian packages failed; check the network, this machine's apt sources and" \
      "the messages above, $AGAIN"
  fi
}

# The Debian archive URI this machine's apt already uses (never written into
# the repo), into ARCHIVE_URI.
ARCHIVE_URI=""
find_archive_uri() {
  local uri="${VANTOR_DEBIAN_MIRROR:-}"
  if [ -z "$uri" ] && compgen -G "/etc/apt/sources.list.d/*.sources" >/dev/null; then
    uri="$(awk '/^URIs:/ {for (i = 2; i <= NF; i++) print $i}' /etc/apt/sources.list.d/*.sources \
      | grep -v -- '-security' | grep -i debian | head -n1 || true)"
  fi
  if [ -z "$uri" ] && [ -f /etc/apt/sources.list ]; then
    uri="$(awk '$1 == "deb" { for (i = 2; i <= NF; i++) if ($i ~ /^[a-z]+:\/\//) { print $i; break } }' \
      /etc/apt/sources.list | grep -v -- '-security' | grep -i debian | head -n1 || true)"
  fi
  [ -n "$uri" ] || fail "cannot find a Debian archive in this machine's apt sources; set VANTOR_DEBIAN_MIRROR to" \
    "the address of a Debian mirror, $AGAIN"
  ARCHIVE_URI="${uri%/}"
}

# Private apt configuration for source packages of newer suites.
APT_DIR="$DEPS_DIR/apt"
apt_private() {
  apt-get -q \
    -o Dir::Etc::SourceList="$APT_DIR/sources.list" \
    -o Dir::Etc::SourceParts=/dev/null \
    -o Dir::State::Lists="$APT_DIR/lists" \
    -o Dir::Cache="$APT_DIR/cache" \
    -o Dir::Etc::Trusted=/usr/share/keyrings/debian-archive-keyring.gpg \
    -o Dir::Etc::TrustedParts=/dev/null \
    -o APT::Sandbox::User=root \
    "$@"
}

# The suites whose source lists are read, and for each the source line and
# whether its list could be refreshed ("ok" or the reason it could not).
SUITES=(trixie forky)
declare -A SOURCE_LINE=() LIST_STATE=()

# The suite's list files; each suite's list is judged on its own.
suite_lists() {
  compgen -G "$APT_DIR/lists/*_dists_$1_main_source_Sources*" || true
}

# A suite's list is fresh when it was read less than a day ago, from the same
# source line, and its list file is still there.
suite_fresh() {
  local suite="$1" stamp="$APT_DIR/fresh-$1"
  [ -f "$stamp" ] && [ -n "$(find "$stamp" -mmin -1440 2>/dev/null)" ] &&
    [ "$(cat "$stamp")" = "${SOURCE_LINE[$suite]}" ] && [ -n "$(suite_lists "$suite")" ]
}

# Why apt could not refresh a suite's list, from apt's messages; empty when they
# name no failure of the suite.
suite_error() {
  local suite="$1" out="$2"
  awk -v s="$suite" '
    function names(line) { return line ~ ("[ /]" s "([ /]|$)") }
    /^[EW]: / && names($0) && why == "" { why = substr($0, 4); sub(/\.$/, "", why) }
    err != "" && err_why == "" { err_why = $0; sub(/^ +/, "", err_why) }
    /^Err:/ && names($0) && err == "" { err = $2 " " $3 " " $4 }
    END { if (why != "") print why; else if (err != "") print err " (" err_why ")" }' "$out"
}

prepare_apt() {
  STEP="reading Debian's source lists"
  mkdir -p "$APT_DIR/lists/partial" "$APT_DIR/cache/archives/partial"
  local suite stale=()
  find_archive_uri
  : >"$APT_DIR/sources.list.new"
  for suite in "${SUITES[@]}"; do
    SOURCE_LINE[$suite]="deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $ARCHIVE_URI $suite main"
    echo "${SOURCE_LINE[$suite]}" >>"$APT_DIR/sources.list.new"
  done
  mv "$APT_DIR/sources.list.new" "$APT_DIR/sources.list"

  # Refresh the private lists at most once a day, and whenever a suite's list
  # is missing or was left behind by a failed refresh.
  for suite in "${SUITES[@]}"; do
    if suite_fresh "$suite"; then LIST_STATE[$suite]=ok; else stale+=("$suite"); fi
  done
  [ "${#stale[@]}" -gt 0 ] || return 0

  log "reading source lists (${stale[*]})"
  local out="$DEPS_DIR/apt-update.log" status=0 reason
  apt_private update >"$out" 2>&1 || status=$?
  # A failure apt names no suite for counts against every suite.
  local named=""
  for suite in "${SUITES[@]}"; do named+="$(suite_error "$suite" "$out")"; done
  for suite in "${SUITES[@]}"; do
    reason="$(suite_error "$suite" "$out")"
    if [ -z "$reason" ] && [ "$status" -ne 0 ] && [ -z "$named" ]; then
      reason="apt-get update failed with status $status"
    fi
    if [ -z "$reason" ] && [ -z "$(suite_lists "$suite")" ]; then reason="apt wrote no list for it"; fi
    if [ -z "$reason" ]; then
      LIST_STATE[$suite]=ok
      echo "${SOURCE_LINE[$suite]}" >"$APT_DIR/fresh-$suite"
    else
      LIST_STATE[$suite]="$reason"
      rm -f "$APT_DIR/fresh-$suite"
    fi
  done
}

# Newest version of a source package in one suite's list whose version starts
# with `series`; empty when the list has none.
source_version() {
  local pkg="$1" suite="$2" series="$3" file
  for file in $(suite_lists "$suite"); do
    /usr/lib/apt/apt-helper cat-file "$file"
  done | awk -v p="$pkg" '
    /^Package:/ { name = $2 }
    /^Version:/ && name == p { print $2 }
    /^$/ { name = "" }' | { grep -E "^${series//./\\.}\\." || true; } | sort -V | tail -n1
}

# The version of a component to use (into PICKED), or the one already in the
# cache when the suite's list cannot say. Fails with a message when there is
# neither.
#   pick_version PKG SUITE SERIES PRESENT_VERSION
PICKED=""
pick_version() {
  local pkg="$1" suite="$2" series="$3" present="$4"
  local where="Debian $suite's source list"
  STEP="looking up $pkg in $where"
  PICKED="$present"
  if [ "${LIST_STATE[$suite]}" = ok ]; then
    PICKED="$(source_version "$pkg" "$suite" "$series")"
    [ -z "$PICKED" ] || return 0
    PICKED="$present"
    [ -z "$present" ] || { warn "$where has no $pkg $series.x any more; keeping $present"; return 0; }
    fail "$where has no $pkg $series.x source; the versions scripts/deps.sh asks for need updating"
  fi
  [ -z "$present" ] || { warn "could not refresh $where (${LIST_STATE[$suite]}); keeping $pkg $present"; return 0; }
  local todo="check the network and that this address is a Debian mirror (or set VANTOR_DEBIAN_MIRROR)"
  if [[ "${LIST_STATE[$suite]}" =~ GPG|signature|signed|NO_PUBKEY|EXPKEYSIG ]]; then
    todo="the archive's signature was not accepted: update the keys (apt-get install debian-archive-keyring) and $todo"
  fi
  fail "could not read $where from $ARCHIVE_URI (${LIST_STATE[$suite]}; apt's messages are in" \
    "$DEPS_DIR/apt-update.log); $todo, $AGAIN"
}

# Fetches and unpacks one source package version into `dest`.
fetch_source() {
  local pkg="$1" ver="$2" dest="$3"
  local work="$DEPS_DIR/download/$pkg-$ver" out="$DEPS_DIR/download/$pkg-$ver.log"
  if [ ! -d "$dest" ]; then
    STEP="fetching the source of $pkg $ver"
    rm -rf "$work" && mkdir -p "$work"
    log "fetching source $pkg $ver"
    (cd "$work" && apt_private source --download-only "$pkg=$ver") >"$out" 2>&1 ||
      fail_with_log "$out" "fetching the source of $pkg $ver failed; check the network, $AGAIN"
    (cd "$work" && dpkg-source --no-check -x ./*.dsc tree) >>"$out" 2>&1 ||
      fail_with_log "$out" "unpacking the source of $pkg $ver failed; delete $work, $AGAIN"
    mkdir -p "$(dirname "$dest")"
    mv "$work/tree" "$dest"
    rm -rf "$work" "$out"
  fi
}

build_sdl3() {
  local ver prefix present=""
  prefix="$DEPS_DIR/sdl3"
  if [ -f "$prefix/VERSION" ] && [ -f "$prefix/.built-$(cat "$prefix/VERSION")" ]; then
    present="$(cat "$prefix/VERSION")"
  fi
  pick_version libsdl3 trixie 3.2 "$present"
  ver="$PICKED"
  if [ -f "$prefix/.built-$ver" ]; then
    log "SDL3 $ver present"
    return
  fi
  local src="$DEPS_DIR/src/libsdl3-$ver"
  fetch_source libsdl3 "$ver" "$src"
  STEP="building SDL3 $ver"
  log "building SDL3 $ver"
  local out="$DEPS_DIR/sdl3-build.log"
  rm -rf "$prefix" "$src/build"
  {
    cmake -S "$src" -B "$src/build" -G Ninja \
      -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
      -DSDL_SHARED=ON -DSDL_STATIC=OFF -DSDL_TESTS=OFF -DSDL_EXAMPLES=OFF \
      -DSDL_TEST_LIBRARY=OFF -DSDL_INSTALL_TESTS=OFF -DSDL_RPATH=ON &&
      cmake --build "$src/build" -j "$JOBS" &&
      cmake --install "$src/build"
  } >"$out" 2>&1 || fail_with_log "$out" "building SDL3 $ver failed; install what the messages above ask for, $AGAIN"
  rm -rf "$src/build" "$out"
  echo "$ver" >"$prefix/.built-$ver"
  echo "$ver" >"$prefix/VERSION"
}

unpack_imgui() {
  local ver dest present=""
  dest="$DEPS_DIR/imgui"
  if [ -f "$dest/VERSION" ] && [ -f "$dest/.unpacked-$(cat "$dest/VERSION")" ]; then
    present="$(cat "$dest/VERSION")"
  fi
  pick_version imgui forky 1.92 "$present"
  ver="$PICKED"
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

STEP="writing $DEPS_DIR/env.sh"
cat >"$DEPS_DIR/env.sh" <<ENV
# Written by scripts/deps.sh
VANTOR_SDL3_DIR="$DEPS_DIR/sdl3"
VANTOR_IMGUI_DIR="$DEPS_DIR/imgui"
VANTOR_SDL3_VERSION="$(cat "$DEPS_DIR/sdl3/VERSION")"
VANTOR_IMGUI_VERSION="$(cat "$DEPS_DIR/imgui/VERSION")"
ENV
log "ready in $DEPS_DIR (SDL3 $(cat "$DEPS_DIR/sdl3/VERSION"), Dear ImGui $(cat "$DEPS_DIR/imgui/VERSION"))"
