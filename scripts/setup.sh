#!/usr/bin/env bash
# Installs the packages the build, the tests and the scripts need, when they are missing and
# apt is there.
#   scripts/setup.sh            what the build, the tests, the Wine suite, fuzzing and the
#                               scripts (screenshots, benchmarks, valgrind) need
#   scripts/setup.sh --native   only what the tarvik command and the module need (./run.sh)
set -euo pipefail
need=()
command -v cmake >/dev/null || need+=(cmake)
command -v g++ >/dev/null || need+=(g++)
[ -e /usr/include/CLI/CLI.hpp ] || need+=(libcli11-dev)
[ -e /usr/include/png.h ] || need+=(libpng-dev)
# The sim measures and draws text with FreeType from Wine's font files.
[ -e /usr/include/freetype2/ft2build.h ] || need+=(libfreetype-dev)
[ -e /usr/share/wine/fonts/tahoma.ttf ] || need+=(fonts-wine)
if [ "${1:-}" != --native ]; then
  command -v python3 >/dev/null || need+=(python3)  # the benchmark report and its test
  [ -e /usr/include/gtest/gtest.h ] || need+=(libgtest-dev)
  [ -e /usr/include/benchmark/benchmark.h ] || need+=(libbenchmark-dev)
fi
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

[ "${1:-}" = --native ] && exit 0

# The Wine suite's tools (the MinGW cross compiler, Wine and Xvfb), clang's libFuzzer and the
# scripts' tools: ImageMagick's import (screenshots.sh) and valgrind (valgrind.sh). Optional:
# without them test.sh runs the native suite and says what it skipped, and each script says
# what it misses.
optional=()
command -v clang++ >/dev/null || optional+=(clang)
[ -n "$(ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a 2>/dev/null)" ] || optional+=(libclang-rt-dev)
command -v x86_64-w64-mingw32-g++-posix >/dev/null || optional+=(g++-mingw-w64-x86-64)
command -v wine >/dev/null || optional+=(wine wine64)
command -v xvfb-run >/dev/null || optional+=(xvfb)
command -v import >/dev/null || optional+=(imagemagick)
command -v valgrind >/dev/null || optional+=(valgrind)
command -v clang-format >/dev/null || optional+=(clang-format)
if [ ${#optional[@]} -gt 0 ] && command -v apt-get >/dev/null && [ "$(id -u)" = 0 ]; then
  echo "setup: installing ${optional[*]} for the Wine suite, fuzzing and the scripts"
  if ! { apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${optional[@]}" >/dev/null; }; then
    echo "setup: could not install ${optional[*]}; the steps that need them will be skipped" >&2
  fi
fi
