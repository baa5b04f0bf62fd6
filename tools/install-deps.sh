#!/usr/bin/env bash
# Installs the Debian packages the game builds, runs and tests with.
# Idempotent: packages already present are skipped; works as root or through sudo.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev
  libbox2d-dev libopenal-dev libsndfile1-dev libsqlite3-dev libspdlog-dev nlohmann-json3-dev
  libimgui-dev libcurl4-openssl-dev zlib1g-dev libfmt-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  librsvg2-bin xvfb xauth python3 clang-format
  fonts-comic-neue fonts-open-sans
  fonts-cherrybomb
  fluidsynth timgm6mb-soundfont vorbis-tools sox
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then SUDO="sudo"; else
    echo "Installing ${missing[*]} needs root; run as root or install sudo." >&2; exit 1
  fi
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
