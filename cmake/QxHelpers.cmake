# qx_add_layer(<target> <dir> [LIBS ...] [EXCLUDE <subdir> ...] [EXTRA_DIRS <dir> ...])
# One static library per layer: every .cpp below <dir> that is not in a tests/, testing/ or tools/
# folder (testing/ holds fakes and helpers that test programs share, built apart). EXCLUDE names
# sub-folders that form a layer of their own (one that sits higher in the link order).
# Sources are globbed so that adding a class means adding its two files, nothing else. EXTRA_DIRS
# adds folders whose classes and the layer's call each other both ways, so they form one library.
function(qx_add_layer target dir)
  cmake_parse_arguments(ARG "" "" "LIBS;PRIVATE_LIBS;EXCLUDE;EXTRA_DIRS" ${ARGN})
  set(kept "")
  foreach(layer_dir ${dir} ${ARG_EXTRA_DIRS})
    file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${layer_dir}/*.cpp ${layer_dir}/*.c)
    foreach(sub ${ARG_EXCLUDE})
      list(FILTER srcs EXCLUDE REGEX "^${layer_dir}/${sub}/")
    endforeach()
    # Judged on the path inside the layer, so that a checkout in a folder named like these still
    # builds, and a layer that is itself a "tools" folder keeps its sources.
    foreach(src ${srcs})
      file(RELATIVE_PATH rel ${layer_dir} ${src})
      if(NOT rel MATCHES "(^|/)(tests|testing|tools)/")
        list(APPEND kept ${src})
      endif()
    endforeach()
  endforeach()
  set(srcs ${kept})
  if(NOT srcs)
    # A layer whose first class is still to come.
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR})
    target_link_libraries(${target} INTERFACE ${ARG_LIBS})
    return()
  endif()
  add_library(${target} STATIC ${srcs})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR})
  target_link_libraries(${target} PUBLIC ${ARG_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
  if(srcs MATCHES "\\.cpp(;|$)")
    target_precompile_headers(${target} PRIVATE ${QX_STANDARD_HEADERS})
  endif()
endfunction()

# The standard library headers nearly every unit includes: parsing them was most of a small
# unit's time, so every layer precompiles them once.
set(QX_STANDARD_HEADERS
    "$<$<COMPILE_LANGUAGE:CXX>:<algorithm$<ANGLE-R>>"
    "$<$<COMPILE_LANGUAGE:CXX>:<atomic$<ANGLE-R>>"
    "$<$<COMPILE_LANGUAGE:CXX>:<chrono$<ANGLE-R>>"
    "$<$<COMPILE_LANGUAGE:CXX>:<cstdint$<ANGLE-R>>"
    "$<$<COMPILE_LANGUAGE:CXX>:<cstring$<ANGLE-R>>"
    "$<$<COMPILE_LANGUAGE:CXX>:<functional$<ANGLE-R>>"
    "$<$<COMPILE_LANGUAGE:CXX>:<map$<ANGLE-R>>"
    "$<$<COMPILE_LANGUAGE:CXX>:<memory$<ANGLE-R>>"
    "$<$<COMPILE_LANGUAGE:CXX>:<mutex$<ANGLE-R>>"
    "$<$<COMPILE_LANGUAGE:CXX>:<set$<ANGLE-R>>"
    "$<$<COMPILE_LANGUAGE:CXX>:<sstream$<ANGLE-R>>"
    "$<$<COMPILE_LANGUAGE:CXX>:<string$<ANGLE-R>>"
    "$<$<COMPILE_LANGUAGE:CXX>:<unordered_map$<ANGLE-R>>"
    "$<$<COMPILE_LANGUAGE:CXX>:<utility$<ANGLE-R>>"
    "$<$<COMPILE_LANGUAGE:CXX>:<vector$<ANGLE-R>>")

# A test's own code needs no optimiser or full debug information: the code it tests is built as
# configured in the layers, and line tables are enough for a failure's stack. The assertion macros
# make -O2 -g cost twice the time of -O0 -g1, and tests are most of the build.
function(qx_test_compile_options target)
  set(test_flags -O0 -g1)
  target_compile_options(${target} PRIVATE "$<$<CONFIG:RelWithDebInfo,Release>:${test_flags}>")
  if(QX_SANITIZE)
    # Unoptimised, the null and alignment checks on every pointer use are a fifth of a sanitized
    # test unit's build. A test's own null pointer still stops it with AddressSanitizer's report,
    # and the code under test keeps every check.
    target_compile_options(${target} PRIVATE -fno-sanitize=null,alignment)
  endif()
  # Every test unit is compiled as the GTK ones are (-pthread defines _REENTRANT), so that one
  # precompiled header serves them all.
  target_compile_options(${target} PRIVATE -pthread)
endfunction()

# qx_add_tests(<layer-dir> LIBS ... [EXCLUDE <subdir> ...])
# Every tests/ folder below <layer-dir> becomes one GoogleTest program named after its path
# (base/string/tests -> base_string_tests), registered with CTest test by test. Each links the
# test-support library (testing/qxtesting); a program compiles only its own folder's sources.
function(qx_add_tests dir)
  if(NOT QX_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "LIBS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE test_srcs CONFIGURE_DEPENDS ${dir}/*/tests/*.cpp ${dir}/tests/*.cpp)
  foreach(sub ${ARG_EXCLUDE})
    list(FILTER test_srcs EXCLUDE REGEX "^${dir}/${sub}/")
  endforeach()
  set(test_dirs "")
  foreach(src ${test_srcs})
    get_filename_component(d ${src} DIRECTORY)
    list(APPEND test_dirs ${d})
  endforeach()
  list(REMOVE_DUPLICATES test_dirs)
  foreach(d ${test_dirs})
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${d})
    string(REPLACE "/" "_" name ${rel})
    file(GLOB srcs CONFIGURE_DEPENDS ${d}/*.cpp)
    add_executable(${name} ${srcs})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} qxtesting GTest::gtest GTest::gmock GTest::gtest_main pthread)
    qx_test_compile_options(${name})
    target_precompile_headers(${name} REUSE_FROM qx_test_pch)
    # Every test runs under a root folder of its program's own, so that a test that does not set
    # one never creates the machine's folders (/var/lib/quarrix, /etc/systemd) or meets a
    # developer's running server's files.
    set(root ${CMAKE_BINARY_DIR}/test-roots/${name})
    file(MAKE_DIRECTORY ${root})
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                         PROPERTIES ENVIRONMENT "QX_TEST_DATA=${d};QX_ROOT=${root}")
  endforeach()
endfunction()

# qx_set_discovered_test_property(<script name> <property> <value> <test> ...)
# Sets a property of discovered tests ("Suite.Name"). Discovery happens when CTest runs, so the
# property is set by a script CTest reads after the discovered tests.
function(qx_set_discovered_test_property name property value)
  if(NOT QX_BUILD_TESTS)
    return()
  endif()
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${name}.cmake)
  set(text "")
  foreach(test ${ARGN})
    string(APPEND text "set_tests_properties(\"${test}\" PROPERTIES ${property} \"${value}\")\n")
  endforeach()
  file(WRITE ${script} "${text}")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
endfunction()

# qx_lock_tests(<lock> <test> ...)
# Tests that bind fixed ports (a service's default range) share a CTest resource lock, so that no
# two of them run at once.
function(qx_lock_tests lock)
  qx_set_discovered_test_property(qx_lock_${lock} RESOURCE_LOCK ${lock} ${ARGN})
endfunction()

# qx_heavy_tests(<processors> <test> ...)
# Tests that run a whole server (and the monitor program on the display) keep several cores busy
# for their whole run. CTest counts each as that many of its parallel slots, so that a run with
# many slots does not start them all at once and starve their programs' start-up; with fewer slots
# than that a test takes them all.
function(qx_heavy_tests processors)
  string(MD5 key "${ARGN}")
  qx_set_discovered_test_property(qx_heavy_${key} PROCESSORS ${processors} ${ARGN})
endfunction()
