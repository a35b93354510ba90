#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the window need.
# Idempotent: installs only what is missing and says nothing when all is present.
# With --sanitizers it also installs clang and its sanitizer and libFuzzer runtimes (CI's second run).
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  rapidjson-dev libsimdjson-dev libcurl4-openssl-dev ca-certificates libcpp-httplib-dev
  libgeos-dev libsdl2-dev libsdl2-mixer-dev libstb-dev fonts-dejavu-core fonts-liberation2 fonts-symbola sound-theme-freedesktop
  libgtest-dev libgmock-dev libbenchmark-dev
)
if [ "${1:-}" = "--sanitizers" ]; then packages+=(clang libclang-rt-14-dev); fi

missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
