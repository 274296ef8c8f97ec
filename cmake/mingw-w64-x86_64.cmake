# Cross build for 64-bit Windows with Debian's MinGW-w64 GCC (POSIX threads),
# against the prebuilt Qt for MinGW in ../shared/qt6-mingw beside the
# repository.
# Programs built here run under Wine through cmake/wine-run.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

# scripts/qt-mingw-folder says where (ORBEL_QT_MINGW, or shared/qt6-mingw
# beside the repository or beside the folder that holds it).
execute_process(COMMAND "${CMAKE_CURRENT_LIST_DIR}/../scripts/qt-mingw-folder"
                OUTPUT_VARIABLE ORBEL_QT_MINGW OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)

# Qt's prefix must be searched as well as the MinGW sysroot; the host's
# moc, rcc and uic serve the cross build.
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 "${ORBEL_QT_MINGW}")
list(APPEND CMAKE_PREFIX_PATH "${ORBEL_QT_MINGW}")
set(QT_HOST_PATH /usr CACHE PATH "Qt host tools")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Tests (and test discovery) run the .exe files under Wine.
set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_CURRENT_LIST_DIR}/wine-run")
