#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks to build, test and run Vornel.
set -euo pipefail
packages=(
  build-essential cmake pkg-config ccache git
  liblua5.4-dev rapidjson-dev libpugixml-dev
  libssl-dev libcurl4-openssl-dev zlib1g-dev libcpp-httplib-dev libasio-dev
  libzip-dev libcairo2-dev libpango1.0-dev libpng-dev fonts-wqy-microhei tmux libbullet-dev libavformat-dev
  clang libclang-rt-14-dev lld
  libgtest-dev libgmock-dev libbenchmark-dev
)
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  "${sudo_cmd[@]}" apt-get update
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi
