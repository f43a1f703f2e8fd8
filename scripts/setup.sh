#!/usr/bin/env bash
# Installs the packages the build and the tests need, when they are missing and apt is there.
set -euo pipefail
need=()
command -v cmake >/dev/null || need+=(cmake)
command -v g++ >/dev/null || need+=(g++)
[ -e /usr/include/gtest/gtest.h ] || need+=(libgtest-dev)
[ -e /usr/include/benchmark/benchmark.h ] || need+=(libbenchmark-dev)
[ -e /usr/include/png.h ] || need+=(libpng-dev)
if [ ${#need[@]} -gt 0 ]; then
  if command -v apt-get >/dev/null && [ "$(id -u)" = 0 ]; then
    echo "setup: installing ${need[*]}"
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${need[@]}" >/dev/null
  else
    echo "setup: missing ${need[*]}; install them and run again" >&2
    exit 1
  fi
fi

# The Wine suite's tools: the MinGW cross compiler, Wine and Xvfb. Optional: without them
# test.sh runs the native suite and says that the Wine suite was skipped.
optional=()
command -v x86_64-w64-mingw32-g++-posix >/dev/null || optional+=(g++-mingw-w64-x86-64)
command -v wine >/dev/null || optional+=(wine wine64)
command -v xvfb-run >/dev/null || optional+=(xvfb)
if [ ${#optional[@]} -gt 0 ] && command -v apt-get >/dev/null && [ "$(id -u)" = 0 ]; then
  echo "setup: installing ${optional[*]} for the Wine suite"
  if ! { apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${optional[@]}" >/dev/null; }; then
    echo "setup: could not install ${optional[*]}; the Wine suite will be skipped" >&2
  fi
fi
