#!/usr/bin/env bash
# CI, after the test and sanitizer workflows: the small gallery run (every listed class at a few
# pixels through the gallery tool and the gallery tests, in the build of the test workflow) and
# the ThreadSanitizer run of the gallery tests, whose render threads share each instance.
set -euo pipefail
cd "$(dirname "$0")/.."

echo "== small gallery: every listed class renders finite, non-empty pictures"
ctest --test-dir build -R '^gallery_small$|GalleryClass' --output-on-failure

echo "== ThreadSanitizer: the gallery with threads sharing instances"
cmake --preset tsan
cmake --build --preset tsan --target test_gallery
ctest --preset tsan
