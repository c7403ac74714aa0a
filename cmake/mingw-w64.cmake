# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 compilers.
# The posix-threads flavour: the default one has no std::thread or std::mutex.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TALYN_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TALYN_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TALYN_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${TALYN_MINGW_TRIPLET}-windres)

# Headers and libraries of the target only; programs (moc, rcc, makensis) of the host.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${TALYN_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
