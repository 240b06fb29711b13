#!/usr/bin/env bash
# CI, as packagers and host writers build: plain Release builds of everything with GCC and with
# Clang (no preset, warnings as errors, every test), and the library alone on a machine without
# libpng, GoogleTest and Google Benchmark (hidden from CMake), installed under /usr as a package
# would be.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

for cxx in g++ clang++; do
  dir=build-release-${cxx%++}
  echo "== plain Release build of everything with $cxx, warnings as errors"
  rm -rf "$dir"
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER="$cxx" \
    -DOXA_WARNINGS_AS_ERRORS=ON -DCMAKE_REQUIRE_FIND_PACKAGE_GTest=ON \
    -DCMAKE_REQUIRE_FIND_PACKAGE_benchmark=ON -DCMAKE_REQUIRE_FIND_PACKAGE_PNG=ON
  cmake --build "$dir" -j "$jobs"
  ctest --test-dir "$dir" -j "$jobs" --output-on-failure --no-tests=error
done

hidden=(-DCMAKE_DISABLE_FIND_PACKAGE_PNG=ON -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON
        -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON)

echo "== the library alone, without libpng, GoogleTest and Google Benchmark"
dir=build-library-only
rm -rf "$dir" "$dir-root"
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DOXA_WARNINGS_AS_ERRORS=ON -DOXA_BUILD_TESTS=OFF -DOXA_BUILD_BENCHMARKS=OFF \
  -DOXA_BUILD_TOOLS=OFF "${hidden[@]}"
cmake --build "$dir" -j "$jobs"
if ninja -C "$dir" -t targets all | grep -E '^(oxa_testhost|oxa_render|shaderinfo|gallery|test_)'; then
  echo "the library-only build builds more than the library" >&2
  exit 1
fi
DESTDIR="$PWD/$dir-root" cmake --install "$dir"
libdir=$(sed -n 's/^CMAKE_INSTALL_LIBDIR:PATH=//p' "$dir/CMakeCache.txt")
for f in "usr/$libdir/liboxa_shaders.so" "usr/$libdir/liboxa_shaders.so.1" \
         "usr/$libdir/cmake/OxaShaders/OxaShadersConfig.cmake" "usr/include/oxa/host/IShaderAPI.h" \
         "usr/share/doc/OxaShaders/example/host.cpp"; do
  [ -e "$dir-root/$f" ] || { echo "not installed under /usr: $f" >&2; exit 1; }
done
objdump -p "$dir-root/usr/$libdir/liboxa_shaders.so" | grep -E 'SONAME +liboxa_shaders\.so\.1$'

echo "== a default configure without them: each part that needs one is left out, with a message"
dir=build-without-deps
rm -rf "$dir"
mkdir -p "$dir"
cmake -S . -B "$dir" -G Ninja "${hidden[@]}" 2>&1 | tee "$dir/configure.log"
for what in "GoogleTest not found" "Google Benchmark not found" "libpng not found"; do
  grep -q "$what" "$dir/configure.log" || { echo "no message: $what" >&2; exit 1; }
done
