#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need.
# Does nothing when all of them are present; otherwise refreshes the package lists once and
# installs only what is missing, without asking.
set -euo pipefail

packages=(
  build-essential cmake g++ pkg-config git
  libsdl2-dev libfluidsynth-dev fluid-soundfont-gm
  libcairo2-dev libfreetype-dev libfontconfig-dev
  fonts-dejavu-core fonts-arphic-uming fonts-arphic-ukai fonts-ipafont-gothic
  libgtest-dev libgmock-dev libbenchmark-dev clang clang-format libclang-rt-14-dev
  abcmidi espeak-ng sox
  xvfb xdotool x11-utils imagemagick python3 python3-mido
  desktop-file-utils appstream groff-base
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "setup: installing ${missing[*]}" >&2
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
