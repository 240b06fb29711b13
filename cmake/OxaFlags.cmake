# Compiler settings for everything the project builds.
#
# Floating point: results are compared bit for bit with a host built elsewhere, so contraction
# into fused multiply-adds is off and no value-changing optimisation is ever enabled.
add_library(oxa_flags INTERFACE)
target_compile_options(oxa_flags INTERFACE
  -ffp-contract=off
  -fno-fast-math
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual
  -Wdouble-promotion -Wfloat-conversion)
if(OXA_WARNINGS_AS_ERRORS)
  # On in the presets and in CI; off by default, so a newer compiler's new warning does not stop
  # someone else's build.
  target_compile_options(oxa_flags INTERFACE -Werror)
endif()
foreach(flag -ffast-math -Ofast -ffinite-math-only -march=native)
  string(FIND "${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_RELEASE}" "${flag}" found)
  if(NOT found EQUAL -1)
    message(FATAL_ERROR "${flag} changes float results and must not be used")
  endif()
endforeach()

# For the shader library's own objects only: the maths functions never report errors through
# errno there (nothing reads it), so the compiler need not keep a call just to set it. That lets
# sqrtf become the sqrtss instruction, which rounds exactly as the library function does, and
# lets a repeated call with the same argument be computed once; every other libm call stays a
# call to the same function, and no result changes (what could change results is
# -funsafe-math-optimizations and its kind, never used). Tests, benchmarks and hosts keep the
# default.
add_library(oxa_library_flags INTERFACE)
target_compile_options(oxa_library_flags INTERFACE -fno-math-errno)

if(OXA_SANITIZE)
  target_compile_options(oxa_flags INTERFACE -fsanitize=${OXA_SANITIZE} -fno-omit-frame-pointer
                                             -fno-sanitize-recover=all)
  target_link_options(oxa_flags INTERFACE -fsanitize=${OXA_SANITIZE})
endif()

if(OXA_FUZZ)
  # Coverage for the fuzzer in every object, the library's too: the target loads the library with
  # dlopen and is guided by what its code reaches.
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "OXA_FUZZ needs clang (libFuzzer)")
  endif()
  target_compile_options(oxa_flags INTERFACE -fsanitize=fuzzer-no-link)
  target_link_options(oxa_flags INTERFACE -fsanitize=fuzzer-no-link)
endif()
