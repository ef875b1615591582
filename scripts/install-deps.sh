#!/usr/bin/env bash
# Installs what building, running and testing Velmora needs on Debian 12,
# only the packages that are missing. Uses sudo when not run as root.
set -euo pipefail

packages=(
    build-essential cmake
    qt6-base-dev qt6-translations-l10n
    fonts-ipafont-gothic fonts-dejavu-core
    libgl-dev
    libtidy-dev pkg-config libicu-dev libmecab-dev mecab-ipadic-utf8
    libgumbo-dev
    qt6-webengine-dev
    desktop-file-utils dpkg-dev file lintian
)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
