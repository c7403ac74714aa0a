# The programs' texts are written in English; translations/talyn_ru.ts holds
# their Russian. lrelease makes talyn_ru.qm from it at build time, and it is
# compiled into the core library as a resource (":/i18n/talyn_ru.qm"), so that
# every program, each Windows .exe included, stays one file.
#
#   cmake --build build --target update_translations
# runs lupdate over every source and brings new texts into the .ts file, where
# their Russian is written; `make test` fails while any text has none.
set(TALYN_TS_FILES ${CMAKE_SOURCE_DIR}/translations/talyn_ru.ts)

# How lupdate reads the sources, here and in the check that every text has
# its Russian (tests/check_translations.sh). A text made as a value,
# TText("Context", "source"), is found as a translate() call is.
set(TALYN_LUPDATE_OPTIONS -no-obsolete -locations none -tr-function-alias translate+=TText)

# Every source that may hold a text an operator sees: the libraries' and the
# programs' (the simulator's too, which is built for Linux only).
file(GLOB_RECURSE TALYN_TRANSLATED_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/src/*.cpp ${CMAKE_SOURCE_DIR}/src/*.h
  ${CMAKE_SOURCE_DIR}/sim/*.cpp ${CMAKE_SOURCE_DIR}/sim/*.h)

if(WIN32)
  # The Qt for Windows is built without its tools: the system's lrelease
  # makes the same .qm file.
  find_program(TALYN_LRELEASE lrelease PATHS /usr/lib/qt6/bin NO_DEFAULT_PATH)
  find_program(TALYN_LRELEASE lrelease)
  if(NOT TALYN_LRELEASE)
    message(FATAL_ERROR "lrelease not found (scripts/install-deps.sh installs qt6-l10n-tools)")
  endif()
  set(_qm ${CMAKE_CURRENT_BINARY_DIR}/i18n/talyn_ru.qm)
  add_custom_command(OUTPUT ${_qm}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/i18n
    COMMAND ${TALYN_LRELEASE} -silent ${TALYN_TS_FILES} -qm ${_qm}
    DEPENDS ${TALYN_TS_FILES} VERBATIM)
  # Qt's own texts in Russian, from the system's Qt translations, compiled
  # in beside the program's.
  set(TALYN_QT_TRANSLATIONS_DIR /usr/share/qt6/translations CACHE PATH "Where qtbase_ru.qm lies")
  if(NOT EXISTS ${TALYN_QT_TRANSLATIONS_DIR}/qtbase_ru.qm)
    message(FATAL_ERROR "${TALYN_QT_TRANSLATIONS_DIR}/qtbase_ru.qm not found (scripts/install-deps.sh installs qt6-translations-l10n)")
  endif()
  configure_file(${TALYN_QT_TRANSLATIONS_DIR}/qtbase_ru.qm ${CMAKE_CURRENT_BINARY_DIR}/i18n/qtbase_ru.qm COPYONLY)
  qt_add_resources(talyn_core talyn_translations PREFIX /i18n BASE ${CMAKE_CURRENT_BINARY_DIR}/i18n
    OPTIONS --no-compress FILES ${_qm} ${CMAKE_CURRENT_BINARY_DIR}/i18n/qtbase_ru.qm)
else()
  find_package(Qt6 REQUIRED COMPONENTS LinguistTools)
  qt_add_translations(talyn_core
    TS_FILES ${TALYN_TS_FILES}
    SOURCES ${TALYN_TRANSLATED_SOURCES}
    INCLUDE_DIRECTORIES ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/sim
    LUPDATE_OPTIONS ${TALYN_LUPDATE_OPTIONS}
    QM_FILES_OUTPUT_VARIABLE _qm)
  # Stored as it is, not compressed: the translator then reads it in place,
  # where a compressed one would be unpacked at every start.
  qt_add_resources(talyn_core talyn_translations PREFIX /i18n BASE ${CMAKE_CURRENT_BINARY_DIR}
    OPTIONS --no-compress FILES ${_qm})
endif()
