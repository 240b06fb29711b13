# cmake -DBUILD_DIR=... -DSOURCE_DIR=... -DWORK_DIR=... -DCONSUMER_DIR=... -DCXX=... -DGENERATOR=...
#       -DVERSION=... -DBINDIR=... -DLIBDIR=... -DINCLUDEDIR=... -DDOCDIR=... (the install folders
#       the build was configured with) -DTOOLS=shaderinfo;gallery -P run.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${WORK_DIR})
set(prefix ${WORK_DIR}/prefix)

function(step)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "failed: ${ARGN}\n${out}\n${err}")
  endif()
  set(step_output "${out}" PARENT_SCOPE)
endfunction()

# The host project in `source`, configured (with the further arguments) in ${WORK_DIR}/`name`
# against the installed prefix, built, and its program `exe` run; its output is shown and left in
# step_output.
function(build_and_run name source exe)
  step(${CMAKE_COMMAND} -S ${source} -B ${WORK_DIR}/${name} -G ${GENERATOR}
       -DCMAKE_CXX_COMPILER=${CXX} -DCMAKE_PREFIX_PATH=${prefix} ${ARGN})
  step(${CMAKE_COMMAND} --build ${WORK_DIR}/${name})
  step(${WORK_DIR}/${name}/${exe})
  message(STATUS "${step_output}")
  set(step_output "${step_output}" PARENT_SCOPE)
endfunction()

step(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})
string(REGEX MATCH "^[0-9]+" major "${VERSION}")
set(lib ${LIBDIR}/liboxa_shaders.so)
set(expected
    ${lib} ${lib}.${major} ${lib}.${VERSION}
    ${INCLUDEDIR}/oxa/host/IShaderAPI.h
    ${INCLUDEDIR}/oxa/host/ReservedSlot.h
    ${INCLUDEDIR}/oxa/runtime/types.h
    ${INCLUDEDIR}/oxa/frame/IShaderBase.h
    ${INCLUDEDIR}/oxa/frame/shader_classes.def
    ${LIBDIR}/cmake/OxaShaders/OxaShadersConfig.cmake
    ${LIBDIR}/cmake/OxaShaders/OxaShadersConfigVersion.cmake
    ${DOCDIR}/example/CMakeLists.txt
    ${DOCDIR}/example/host.cpp)
foreach(tool IN LISTS TOOLS)
  list(APPEND expected ${BINDIR}/${tool})
endforeach()
foreach(f IN LISTS expected)
  if(NOT EXISTS ${prefix}/${f})
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()
step(objdump -p ${prefix}/${lib})
if(NOT step_output MATCHES "SONAME +liboxa_shaders\\.so\\.${major}\n")
  message(FATAL_ERROR "the installed library's soname is not liboxa_shaders.so.${major}")
endif()

# A host that creates every class of the installed class list, and checks the package version.
build_and_run(consumer ${CONSUMER_DIR} consumer -DEXPECTED_VERSION=${VERSION})
if(NOT step_output MATCHES "classes created")
  message(FATAL_ERROR "the consumer did not report its classes")
endif()

# The example host, built from the installed copy. BasicMaterial's diffuse (0.8, 0.4, 0.2) under
# a white light of weight N.L = 0.8, plus the Blinn-Phong highlight (N.H)^32 with
# N.H = 1.8 / sqrt(0.36 + 3.24) = 0.948683, that is 0.185303, and alpha 1.
build_and_run(example ${prefix}/${DOCDIR}/example oxa_example_host)
if(NOT step_output STREQUAL "colour 0.8253 0.5053 0.3453 1.0000\n")
  message(FATAL_ERROR "the example host printed another colour")
endif()

# The tools from a copy of the prefix in another place: they find the library beside themselves
# and carry the class list, so neither the build tree nor the source tree is needed.
if(NOT TOOLS)
  return()
endif()
string(MD5 tag "${BUILD_DIR}")
string(SUBSTRING "${tag}" 0 12 tag)
set(moved /tmp/oxa-install-${tag})
if(DEFINED ENV{TMPDIR})
  set(moved $ENV{TMPDIR}/oxa-install-${tag})
endif()
file(REMOVE_RECURSE ${moved})
file(COPY ${prefix}/ DESTINATION ${moved})
set(bin ${moved}/${BINDIR})

# Where the machine lets a mount namespace hide the two trees, the tools run there.
set(hide unshare -m --map-root-user sh -c
    "mount -t tmpfs none \"$1\" && mount -t tmpfs none \"$2\" && shift 2 && exec \"$@\""
    hide ${BUILD_DIR} ${SOURCE_DIR})
execute_process(COMMAND ${hide} test ! -e ${BUILD_DIR}/CMakeCache.txt
                RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
if(rc EQUAL 0)
  message(STATUS "the tools run with the build and source trees hidden")
else()
  set(hide "")
  message(STATUS "no mount namespace here: the tools run from the moved prefix with the trees in place")
endif()

step(${hide} ${bin}/shaderinfo --json)
if(NOT step_output MATCHES "\"library\": \"${bin}/[^\"]*liboxa_shaders\\.so\\.${major}\"")
  message(FATAL_ERROR "shaderinfo did not load the library beside it:\n${step_output}")
endif()
file(STRINGS ${SOURCE_DIR}/src/frame/shader_classes.def listed REGEX "^OXA_CLASS\\(")
list(LENGTH listed classes)
string(REGEX MATCHALL "\"capabilities\"" described "${step_output}")
list(LENGTH described described)
if(NOT described EQUAL classes)
  message(FATAL_ERROR "shaderinfo described ${described} classes of the ${classes} listed")
endif()

if("gallery" IN_LIST TOOLS)
  step(${hide} ${bin}/gallery --out ${moved}/gallery --size 8x6 --spp 1 --check)
  message(STATUS "${step_output}")
  foreach(f index.html contact.png BasicMaterial.png)
    if(NOT EXISTS ${moved}/gallery/${f})
      message(FATAL_ERROR "the installed gallery wrote no ${f}")
    endif()
  endforeach()
endif()
file(REMOVE_RECURSE ${moved})
