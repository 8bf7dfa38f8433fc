# Installs Jollyvale the way a Debian or Ubuntu player expects it (the program
# in the games path, a desktop entry, an icon drawn at build time, a manual
# page, the licence) and packs that as a .deb with CPack. scripts/package drives it.
#
# A phone build has its own packaging (an Android app), and a cross build
# cannot run the icon tool on the build machine.
if(ANDROID OR CMAKE_CROSSCOMPILING)
  return()
endif()

set(JV_PACKAGING_DIR ${CMAKE_CURRENT_LIST_DIR})

# --- The icon, drawn by a tiny program at build time ----------------------
set(JV_ICON_SIZES 16 32 48 64 128 256 512)
set(JV_ICON_DIR ${CMAKE_BINARY_DIR}/icons)
add_executable(jv_make_icon ${JV_PACKAGING_DIR}/make_icon.cpp)
target_link_libraries(jv_make_icon PRIVATE SDL2::SDL2 SDL2_image::SDL2_image)
set(jv_icon_files)
foreach(size ${JV_ICON_SIZES})
  list(APPEND jv_icon_files ${JV_ICON_DIR}/${size}x${size}/jollyvale.png)
endforeach()
add_custom_command(OUTPUT ${jv_icon_files}
  COMMAND jv_make_icon ${JV_ICON_DIR} ${JV_ICON_SIZES}
  DEPENDS jv_make_icon
  COMMENT "Drawing the icon")
add_custom_target(jv_icons ALL DEPENDS ${jv_icon_files})

# --- Install rules ---------------------------------------------------------
# Debian keeps games in <prefix>/games; scripts/package sets the prefix to /usr.
set(JV_INSTALLED_PROGRAM ${CMAKE_INSTALL_PREFIX}/games/jollyvale)
configure_file(${JV_PACKAGING_DIR}/jollyvale.desktop.in ${CMAKE_BINARY_DIR}/packaging/jollyvale.desktop @ONLY)

install(TARGETS jollyvale RUNTIME DESTINATION games)
install(FILES ${CMAKE_BINARY_DIR}/packaging/jollyvale.desktop DESTINATION share/applications)
foreach(size ${JV_ICON_SIZES})
  install(FILES ${JV_ICON_DIR}/${size}x${size}/jollyvale.png
          DESTINATION share/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION share/doc/jollyvale RENAME copyright)

# The manual page, compressed the way Debian keeps them (-n: no time stamp,
# so the same source gives the same package).
find_program(JV_GZIP gzip)
if(JV_GZIP)
  set(jv_man ${CMAKE_BINARY_DIR}/packaging/jollyvale.6.gz)
  add_custom_command(OUTPUT ${jv_man}
    COMMAND ${JV_GZIP} -9n -c ${JV_PACKAGING_DIR}/jollyvale.6 > ${jv_man}
    DEPENDS ${JV_PACKAGING_DIR}/jollyvale.6
    COMMENT "Compressing the manual page")
  add_custom_target(jv_man ALL DEPENDS ${jv_man})
  install(FILES ${jv_man} DESTINATION share/man/man6)
endif()

# --- The .deb ----------------------------------------------------------------
# Version: 0.1.0 plus the commit count, so a newer build always upgrades an
# older one; JV_PACKAGE_VERSION names a release instead. Worked out at every
# configure, so a reused build directory never packs a stale number.
set(JV_PACKAGE_VERSION "" CACHE STRING "Version written into the .deb (empty: 0.1.0+git<commits>.<hash>)")
set(jv_version 0.1.0)
find_package(Git QUIET)
if(JV_PACKAGE_VERSION)
  set(jv_version ${JV_PACKAGE_VERSION})
elseif(GIT_FOUND AND EXISTS ${CMAKE_SOURCE_DIR}/.git)
  execute_process(COMMAND ${GIT_EXECUTABLE} rev-list --count HEAD
                  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR} OUTPUT_VARIABLE jv_count
                  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE jv_git_rc)
  execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --short=8 HEAD
                  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR} OUTPUT_VARIABLE jv_hash
                  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(jv_git_rc EQUAL 0 AND jv_count MATCHES "^[0-9]+$" AND jv_hash MATCHES "^[0-9a-f]+$")
    set(jv_version ${jv_version}+git${jv_count}.${jv_hash})
  endif()
endif()
# A Debian upstream version: starts with a digit; no hyphen (that would start
# a Debian revision) and no spaces.
if(NOT jv_version MATCHES "^[0-9][A-Za-z0-9.+~]*$")
  message(FATAL_ERROR "JV_PACKAGE_VERSION '${jv_version}' is not a Debian version (e.g. 1.0.0 or 1.0.0~rc1)")
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME jollyvale)
set(CPACK_PACKAGE_VERSION ${jv_version})
set(CPACK_PACKAGE_VENDOR "the Jollyvale developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "party mini-games for one to four players on one screen")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/cpack)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Jollyvale developers <developers@jollyvale.invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
# The libraries come from what the program links, as dpkg-shlibdeps reads
# them off the binary; the renderer's libraries change, this list follows.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What the binary cannot tell: the Chinese font, fc-match to find it,
# Mesa's software drivers so shots render on a machine without a GPU, and
# the desktop libraries and libepoxy, which the program opens only when it
# needs them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-wqy-microhei, fontconfig, libegl-mesa0, libgl1-mesa-dri, \
libsdl2-2.0-0, libsdl2-ttf-2.0-0, libsdl2-image-2.0-0, libopenal1, libepoxy0")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
"Jollyvale is a collection of short local-multiplayer mini-games (sumo,
bumper cars, car races, obstacle runs, tanks) for the seats Red, Blue,
Green and Yellow; empty seats are filled by bots. Play a single match or a
tournament of three or five matches with a scoreboard. A 3D battleground
shooter with bots sits beside it.

一到四人同屏的派对小游戏合集（相扑、碰碰车、赛车、障碍跑、坦克），
红、蓝、绿、黄四个座位，空位由电脑补上。可以玩单场比赛，也可以玩
三场或五场的锦标赛并查看积分榜。另附一个带电脑对手的三维对战射击游戏。")

include(CPack)
