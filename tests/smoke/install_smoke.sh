#!/usr/bin/env bash
# Installs the build into a scratch prefix and runs the installed program: it must open
# its desktop backend from the prefix's lib/vantorix (the build's own copy would do as
# well, so the loader is asked which file it opened) and draw a level off-screen.
set -uo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

if ! cmake --install "$build" --prefix "$prefix" >"$prefix/install.log" 2>&1; then
  cat "$prefix/install.log"
  echo "cmake --install failed"
  exit 1
fi
for file in bin/vantorix lib/vantorix/libvantorix-sdl.so share/vantorix/resources/LevelsData.txt; do
  if ! [ -e "$prefix/$file" ]; then
    echo "the install has no $file"
    exit 1
  fi
done

env -u VANTORIX_RESOURCES LD_DEBUG=files ASAN_OPTIONS=detect_leaks=0 "$prefix/bin/vantorix" screenshot \
  --scene GameScene --level 1 --data-dir "$prefix/data" --out "$prefix/shot.png" 2>"$prefix/run.err"
status=$?
if [ "$status" -ne 0 ] || ! [ -s "$prefix/shot.png" ]; then
  grep -v "^ *[0-9]*:" "$prefix/run.err"
  echo "the installed program's screenshot failed (exit $status)"
  exit 1
fi
module=$(grep -o "file=[^ ]*libvantorix-sdl\.so" "$prefix/run.err" | head -n 1)
module=${module#file=}
if [ "$module" != "$prefix/bin/../lib/vantorix/libvantorix-sdl.so" ]; then
  echo "the installed program opened ${module:-no backend module}, not the one in $prefix/lib/vantorix"
  exit 1
fi
echo "installed into $prefix: the program drew level 1 with the backend from lib/vantorix"
