#!/usr/bin/env bash
# Checks the Debian packages: package-test.sh PACKAGES_DIR SOURCE_DIR WORK_DIR
# lintian reports no errors; each package holds what its part of the split says; unpacked together into a
# scratch folder (no installation), talvo-sql creates a demo database and talvo-host runs its tour on it
# offscreen with the packaged plug-in.
set -euo pipefail
packages=$1 source=$2 work=$3

shopt -s nullglob
debs=("$packages"/*.deb)
if [ ${#debs[@]} -eq 0 ]; then
  echo "no packages in $packages: run 'make package' first (make test does)"
  exit 77
fi
deb() { # the one package of that name
  local found=("$packages"/"$1"_*.deb)
  [ ${#found[@]} -eq 1 ] || { echo "expected one $1 package, found ${#found[@]}"; exit 1; }
  echo "${found[0]}"
}
runtime=$(deb libtalvo0) dev=$(deb libtalvo-dev) programs=$(deb talvo)

rm -rf "$work"
mkdir -p "$work"

# lintian: errors fail the test; warnings and notes are shown.
lintian --no-tag-display-limit "$runtime" "$dev" "$programs" >"$work/lintian.txt" 2>&1 || true
cat "$work/lintian.txt"
if grep -q '^E:' "$work/lintian.txt"; then
  echo "lintian reports errors"
  exit 1
fi

# The split: the contents of each package, and dependencies computed from the binaries.
contents() { dpkg-deb -c "$1" | awk '{print $6}'; }
expect() { # PACKAGE PATTERN...: each pattern matches a file of the package
  local package=$1 list
  shift
  list=$(contents "$package")
  for pattern in "$@"; do
    grep -Eq "$pattern" <<<"$list" || { echo "$(basename "$package") lacks $pattern"; exit 1; }
  done
}
refuse() { # PACKAGE PATTERN: no file of the package matches
  if contents "$1" | grep -Eq "$2"; then
    echo "$(basename "$1") holds $2"
    exit 1
  fi
}
expect "$runtime" 'lib/[^/]+/libtalvo_core\.so\.0$' 'lib/[^/]+/libtalvo_hostdb\.so\.0\.' 'lib/[^/]+/talvo/libtalvo\.so$'
refuse "$runtime" '\.h$|/cmake/|bin/|libtalvo_core\.so$'
expect "$dev" 'include/talvo/talvo\.h$' 'include/talvo/platform/db/Connection\.h$' \
  'lib/[^/]+/cmake/Talvo/TalvoConfig\.cmake$' 'lib/[^/]+/libtalvo_core\.so$'
refuse "$dev" 'Private\.h$|\.so\.0'
expect "$programs" 'usr/bin/talvo-host$' 'usr/bin/talvo-sql$' 'usr/share/applications/talvo-host\.desktop$' \
  'usr/share/icons/hicolor/scalable/apps/talvo-host\.svg$' 'usr/share/man/man1/talvo-host\.1\.gz$' \
  'usr/share/man/man1/talvo-sql\.1\.gz$'
depends=$(dpkg-deb -f "$runtime" Depends)
for lib in libqt6widgets6 libsqlite3-0 libpq5 libcups2; do
  grep -q "$lib" <<<"$depends" || { echo "libtalvo0 does not depend on $lib: $depends"; exit 1; }
done
version=$(dpkg-deb -f "$runtime" Version)
grep -q "libtalvo0 (= $version)" <<<"$(dpkg-deb -f "$programs" Depends)" || {
  echo "talvo does not depend on libtalvo0 $version"
  exit 1
}

# Unpacked, not installed: the programs find their libraries and the plug-in from where they lie.
root=$work/root
for p in "$runtime" "$dev" "$programs"; do dpkg-deb -x "$p" "$root"; done
for program in talvo-host talvo-sql; do
  ldd "$root/usr/bin/$program" | grep 'libtalvo_core' | grep -q "$root/" ||
    { echo "$program takes libtalvo_core from elsewhere: $(ldd "$root/usr/bin/$program" | grep libtalvo)"; exit 1; }
done
cd "$work"
mkdir -p out
"$root/usr/bin/talvo-sql" --init "$work/demo.db"
"$root/usr/bin/talvo-sql" --db "$work/demo.db" "SELECT COUNT(*) FROM TALVO.V_FRETES_CTRC" | grep -Eq '[1-9]'
"$root/usr/bin/talvo-host" --db "$work/demo.db" --script "$source/host/app/tour.script" \
  --transcript "$work/tour-transcript.txt"
for shot in 01-host 02-fretes 03-tipo-comissao 04-tipo-comissao-detalhe; do
  [ -s "out/$shot.png" ] || { echo "the tour did not save out/$shot.png"; exit 1; }
done
echo "packages ok: $(basename "$runtime") $(basename "$dev") $(basename "$programs")"
