# Installs the build into a folder of its own and checks what a desktop needs of the monitor: the
# program beside its resources and guides, the link that starts it, the desktop entry and the
# program's icon in every size.
#   cmake -DBUILD=<build folder> -DPREFIX=<empty folder> -P CheckInstall.cmake
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX} RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the installation failed: ${result}")
endif()
set(program_dir ${PREFIX}/lib/quarrix-server)
foreach(file
    ${program_dir}/QuarrixServer ${program_dir}/QuarrixServerWatchdog ${program_dir}/QuarrixServerEngine
    ${program_dir}/Resources/Morrigal/QXMW_HotFolderS.png ${program_dir}/Resources/Morrigal/NimUIFramework.strings
    "${program_dir}/Help/Quarrix Server User Guide (enUS).pdf"
    "${program_dir}/Help/Quarrix Server Quick-Start Guide (enUS).pdf"
    "${program_dir}/Help/Quarrix Server License (enUS).pdf"
    ${PREFIX}/share/applications/QuarrixServer.desktop)
  if(NOT EXISTS "${file}")
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()
foreach(size 16 24 32 48 64 128 256)
  if(NOT EXISTS ${PREFIX}/share/icons/hicolor/${size}x${size}/apps/quarrix-server.png)
    message(FATAL_ERROR "no icon of ${size} pixels")
  endif()
endforeach()
if(NOT IS_SYMLINK ${PREFIX}/bin/QuarrixServer)
  message(FATAL_ERROR "bin/QuarrixServer is not a link to the program")
endif()
file(REAL_PATH ${PREFIX}/bin/QuarrixServer target)
file(REAL_PATH ${program_dir}/QuarrixServer program)
if(NOT target STREQUAL program)
  message(FATAL_ERROR "bin/QuarrixServer leads to ${target}, not to ${program}")
endif()
file(READ ${PREFIX}/share/applications/QuarrixServer.desktop entry)
foreach(line "Exec=QuarrixServer %F" "Icon=quarrix-server" "Type=Application")
  string(FIND "${entry}" "\n${line}\n" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the desktop entry lacks \"${line}\"")
  endif()
endforeach()
file(REMOVE_RECURSE ${PREFIX})
