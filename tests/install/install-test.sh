#!/usr/bin/env bash
# Installs the build into a temporary prefix, checks the installed tree and builds and runs a small host
# project against it through find_package(Talvo): install-test.sh BUILD_DIR SOURCE_DIR WORK_DIR SANITIZE
set -euo pipefail
build=$1 source=$2 work=$3 sanitize=$4
rm -rf "$work"
mkdir -p "$work"
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >"$work/install.log"

for f in lib/talvo/libtalvo.so lib/libtalvo_core.so lib/libtalvo_core.so.0 lib/libtalvo_db.so lib/libtalvo_vcl.so lib/libtalvo_hostdb.so \
  lib/cmake/Talvo/TalvoConfig.cmake lib/cmake/Talvo/TalvoTargets.cmake include/talvo/talvo.h \
  include/talvo/platform/db/Connection.h include/talvo/platform/vcl/TForm.h \
  include/talvo/host/db/HostDatabase.h bin/talvo-host bin/talvo-sql; do
  [ -e "$prefix/$f" ] || { echo "not installed: $f"; exit 1; }
done
if [ -e "$prefix/include/talvo/platform/db/ConnectionPrivate.h" ]; then
  echo "a private header was installed"
  exit 1
fi

# The installed tools find the installed libraries.
"$prefix/bin/talvo-sql" --init "$work/demo.db" >/dev/null
"$prefix/bin/talvo-sql" --db "$work/demo.db" "SELECT COUNT(*) FROM TALVO.V_FRETES_CTRC" >/dev/null

flags=()
if [ "$sanitize" = "ON" ]; then
  flags=(-DCMAKE_CXX_FLAGS=-fsanitize=address,undefined -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=address,undefined)
fi
# The project's list is kept under another name so that the test tree does not take it for its own.
mkdir -p "$work/consumer-src"
cp "$source/tests/install/consumer/consumer.cmake" "$work/consumer-src/CMakeLists.txt"
cp "$source/tests/install/consumer/main.cpp" "$work/consumer-src/"
cmake -S "$work/consumer-src" -B "$work/consumer" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" \
  "${flags[@]}" >"$work/configure.log"
cmake --build "$work/consumer" >"$work/build.log"
"$work/consumer/consumer" | grep -qx 'talvo consumer ok'
