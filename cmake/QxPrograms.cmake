# The programs of the product and the names by which each knows itself: the executable, its long
# name, its program name (also its cryptic name) and its module code. The version record of each
# program is built from this table (qx_program_identity), never from names typed into the code.
set(QX_APPLICATION_NAME "Corvane Quarrix Server")
set(QX_PROGRAMS
  "QuarrixServer|Corvane Quarrix Server|QuarrixServerMonitor|QXMU"
  "QuarrixServerEngine|Corvane Quarrix Server Engine|QuarrixServerEngine|QXE"
  "QuarrixServerLogger|Corvane Quarrix Server Logger|QuarrixServerLogger|QXLOG"
  "QuarrixServerLibProcessor|Corvane Quarrix Server LibProcessor|QuarrixServerLibProcessor|QXLP"
  "QuarrixServerWatchdog|Corvane Quarrix Server Watchdog|QuarrixServerWatchdog|QXW"
  "QuarrixServerCleaner|Corvane Quarrix Server Cleaner|QuarrixServerCleaner|QXCL"
  "QuarrixServerLibProcessMgr|Corvane Quarrix Server LibProcessManager|QuarrixServerLibProcessManager|QXLPM"
  "QuarrixServerFolderInputMonitor|Corvane Quarrix Server Folder Input Monitor|QuarrixServerFolderInputMonitor|QXFIM"
)

# qx_program_identity(<target> PROGRAM <executable name>)
# Gives the target the identity of that program of the table (GGetProgramIdentity).
function(qx_program_identity target)
  cmake_parse_arguments(ARG "" "PROGRAM" "" ${ARGN})
  set(found "")
  foreach(row ${QX_PROGRAMS})
    string(REPLACE "|" ";" fields "${row}")
    list(GET fields 0 executable)
    if(executable STREQUAL ARG_PROGRAM)
      set(found "${fields}")
    endif()
  endforeach()
  if(NOT found)
    message(FATAL_ERROR "qx_program_identity: ${ARG_PROGRAM} is not a program of the product")
  endif()
  list(GET found 1 QX_IDENTITY_LONG_NAME)
  list(GET found 2 QX_IDENTITY_PROGRAM_NAME)
  list(GET found 3 QX_IDENTITY_MODULE_CODE)
  set(QX_IDENTITY_TARGET ${target})
  set(out ${CMAKE_BINARY_DIR}/generated/identity/${target}_GProgramIdentity.cpp)
  configure_file(${CMAKE_SOURCE_DIR}/cmake/GProgramIdentity.cpp.in ${out} @ONLY)
  target_sources(${target} PRIVATE ${out})
endfunction()

# qx_add_server_program(<layer> PROGRAM <executable> [LIBS ...] [PRIVATE_LIBS ...] [TEST_LIBS ...]
#                       [PROGRAM_MACRO <macro>])
# One server program's folder: the layer holds everything but main() (program/), so the tests drive
# the same code; the executable goes to bin/, beside the resource folder, with its identity. The
# tests run with the program's identity too, and PROGRAM_MACRO names the built program's path for
# the tests that start it.
function(qx_add_server_program layer)
  cmake_parse_arguments(ARG "" "PROGRAM;PROGRAM_MACRO" "LIBS;PRIVATE_LIBS;TEST_LIBS" ${ARGN})
  set(dir ${CMAKE_CURRENT_SOURCE_DIR})
  qx_add_layer(${layer} ${dir} LIBS ${ARG_LIBS} PRIVATE_LIBS ${ARG_PRIVATE_LIBS} EXCLUDE program)
  file(GLOB main CONFIGURE_DEPENDS ${dir}/program/*.cpp)
  add_executable(${ARG_PROGRAM} ${main})
  target_link_libraries(${ARG_PROGRAM} PRIVATE ${layer})
  qx_program_identity(${ARG_PROGRAM} PROGRAM ${ARG_PROGRAM})
  set_target_properties(${ARG_PROGRAM} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
  if(NOT QX_BUILD_TESTS)
    return()
  endif()
  qx_add_tests(${dir} LIBS ${layer} ${ARG_TEST_LIBS} EXCLUDE program)
  if(TARGET ${layer}_tests)
    qx_program_identity(${layer}_tests PROGRAM ${ARG_PROGRAM})
    add_dependencies(${layer}_tests ${ARG_PROGRAM})
    if(ARG_PROGRAM_MACRO)
      target_compile_definitions(${layer}_tests PRIVATE ${ARG_PROGRAM_MACRO}="$<TARGET_FILE:${ARG_PROGRAM}>")
    endif()
  endif()
endfunction()

# qx_uses_whole_server(<test target>)
# The tests start the real server from bin (testing/road): they link its fixture and every program
# is built before them.
function(qx_uses_whole_server target)
  target_link_libraries(${target} PRIVATE qxtesting_road)
  target_compile_definitions(${target} PRIVATE QX_RESOURCES_DIR="${QX_RESOURCES_DIR}")
  add_dependencies(${target} QuarrixServerWatchdog QuarrixServerEngine QuarrixServerFolderInputMonitor
                   QuarrixServerLogger QuarrixServerCleaner QuarrixServerLibProcessor QuarrixServerLibProcessMgr)
endfunction()
