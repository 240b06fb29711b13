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
# A million tame requests compared bit for bit, and a million hostile ones with the comparison
# loosened where the two compilers are known to differ; the calls that differed only there are
# counted and listed in the output:
# --nan-equal: a NaN's sign and payload depend on which operand of a commutative operation the
#   compiler put first (x86 keeps the first operand's NaN) and on negations of a NaN.
# --zero-sign-equal and --quiet-nans: std::fmin/std::fmax are glibc calls in the GCC build and
#   inline minss/maxss in the Clang build; the two disagree on which of +0 and -0 they return and
#   on a signalling NaN operand (the clamps of the tile node, the vertex alpha of
#   VertexColorEffect).
lib_gcc=build/liboxa_shaders.so
lib_clang=build-clang/liboxa_shaders.so
build/tools/bitdiff "$lib_gcc" "$lib_clang" --mode tame --calls 1000000 --quiet
build/tools/bitdiff "$lib_gcc" "$lib_clang" --mode hostile --calls 1000000 \
  --nan-equal --zero-sign-equal --quiet-nans --quiet

echo "== ThreadSanitizer: the gallery with threads sharing instances"
cmake --preset tsan
cmake --build --preset tsan --target test_gallery
ctest --preset tsan
