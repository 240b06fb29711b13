#!/usr/bin/env bash
# CI, after the test and sanitizer workflows: the small gallery run (every listed class at a few
# pixels through the gallery tool and the gallery tests, in the build of the test workflow), the
# bit-for-bit comparison of the GCC and the Clang builds of the library, and the ThreadSanitizer
# run of the gallery tests, whose render threads share each instance.
set -euo pipefail
cd "$(dirname "$0")/.."

echo "== small gallery: every listed class renders finite, non-empty pictures"
ctest --test-dir build -R '^gallery_small$|GalleryClass' --output-on-failure

echo "== bitdiff: the GCC build (build/) and the Clang build (build-clang/) give the same bytes"
# A million tame requests and a million hostile ones, compared bit for bit, except that in the
# hostile ones two NaNs count as equal whatever their sign and payload (--nan-equal): x86 keeps
# the NaN of the first operand, and each compiler may put either operand of a commutative
# operation first. The calls that differed only there are counted in the output.
lib_gcc=build/liboxa_shaders.so
lib_clang=build-clang/liboxa_shaders.so
build/tools/bitdiff "$lib_gcc" "$lib_clang" --mode tame --calls 1000000 --quiet
build/tools/bitdiff "$lib_gcc" "$lib_clang" --mode hostile --calls 1000000 --nan-equal --quiet

echo "== ThreadSanitizer: the gallery with threads sharing instances"
cmake --preset tsan
cmake --build --preset tsan --target test_gallery
ctest --preset tsan
