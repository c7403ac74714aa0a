# Where the programs and their desktop files go when installed (cmake --install,
# or the Debian package of cmake/Packaging.cmake): the three programs, the
# desktop entry, the MIME types of .fwp packages and .station files, the icon, the systemd unit of
# an unattended station, bash completion, manual pages made from each
# program's --help, and the package's documents.
include(GNUInstallDirs)

# The installed programs' folder (the package's /usr/bin and this build's
# install prefix): a window started from there keeps its settings in the
# user's configuration folder, never beside the program.
set(_talyn_bindirs "/usr/${CMAKE_INSTALL_BINDIR}")
if(NOT CMAKE_INSTALL_FULL_BINDIR STREQUAL _talyn_bindirs)
  string(APPEND _talyn_bindirs ":${CMAKE_INSTALL_FULL_BINDIR}")
endif()
target_compile_definitions(talyn_core PRIVATE TALYN_INSTALLED_BINDIRS="${_talyn_bindirs}")

install(TARGETS talyn talyn-flasher talyn-sim RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# Debian's hardening for what gets installed: fortified libc calls (they need
# the optimiser) and a relocation table bound at start and then read-only.
if(NOT TALYN_SANITIZE AND NOT TALYN_FUZZ)
  foreach(_target talyn_core talyn_sim talyn_app talyn_cli talyn talyn-flasher talyn-sim)
    target_compile_definitions(${_target} PRIVATE $<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
  endforeach()
  foreach(_target talyn talyn-flasher talyn-sim)
    target_link_options(${_target} PRIVATE LINKER:-z,relro LINKER:-z,now)
  endforeach()
endif()

set(_packaging ${CMAKE_CURRENT_SOURCE_DIR}/packaging)
install(FILES ${_packaging}/talyn-flasher.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${_packaging}/talyn-flasher.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
install(FILES ${_packaging}/icons/talyn-flasher.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(DIRECTORY ${_packaging}/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons FILES_MATCHING PATTERN "*.png")
# The unattended station, one unit per station file; installed, never enabled.
install(FILES ${_packaging}/systemd/talyn-station@.service DESTINATION lib/systemd/system)

# One completion script for the three programs; bash-completion loads it by
# the command's name, so the other two names are links to it.
set(_completions ${CMAKE_CURRENT_BINARY_DIR}/bash-completion)
file(MAKE_DIRECTORY ${_completions})
# configure_file, not file(COPY): an edit of the script reconfigures the build.
configure_file(${_packaging}/bash-completion/talyn ${_completions}/talyn COPYONLY)
foreach(_name talyn-flasher talyn-sim)
  file(CREATE_LINK talyn ${_completions}/${_name} SYMBOLIC)
endforeach()
install(FILES ${_completions}/talyn ${_completions}/talyn-flasher ${_completions}/talyn-sim
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)

# Compressed as Debian wants them: gzip -9, without a name or a time stamp.
find_program(TALYN_GZIP gzip REQUIRED)
set(_docs ${CMAKE_CURRENT_BINARY_DIR}/doc)
add_custom_command(
  OUTPUT ${_docs}/changelog.gz
  COMMAND ${CMAKE_COMMAND} -E make_directory ${_docs}
  COMMAND ${CMAKE_COMMAND} -E copy ${_packaging}/changelog ${_docs}/changelog
  COMMAND ${TALYN_GZIP} -9nf ${_docs}/changelog
  DEPENDS ${_packaging}/changelog
  VERBATIM)
add_custom_target(talyn_docs ALL DEPENDS ${_docs}/changelog.gz)
install(FILES ${_packaging}/copyright ${_docs}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/talyn-flasher)

# Manual pages in English and in Russian, made by help2man from the programs'
# --help and --version in each language (TALYN_LANGUAGE chooses it): the
# English ones into man1, the Russian ones into ru/man1, where man finds them
# when the system's manual language is Russian. help2man gives the Russian
# pages its Russian section names under a Russian locale, which the build
# makes for itself (localedef into the tree, LOCPATH), so that the machine
# needs none installed; their one-line summaries are in their include files
# (help2man would take a --name in Russian for Latin-1). The sanitized and fuzzing trees are never installed
# and make none.
if(NOT TALYN_SANITIZE AND NOT TALYN_FUZZ)
  find_program(TALYN_HELP2MAN help2man)
  find_program(TALYN_LOCALEDEF localedef)
  if(NOT TALYN_HELP2MAN OR NOT TALYN_LOCALEDEF)
    message(WARNING "help2man or localedef not found (scripts/install-deps.sh installs them): no manual pages")
  else()
    set(_man ${CMAKE_CURRENT_BINARY_DIR}/man)
    set(_locales ${CMAKE_CURRENT_BINARY_DIR}/locale)
    set(_russian_locale ru_RU.UTF-8)
    add_custom_command(
      OUTPUT ${_locales}/${_russian_locale}/LC_CTYPE
      COMMAND ${CMAKE_COMMAND} -E make_directory ${_locales}
      COMMAND ${TALYN_LOCALEDEF} -i ru_RU -f UTF-8 ${_locales}/${_russian_locale}
      VERBATIM)
    set(_pages_en "")
    set(_pages_ru "")
    foreach(_program talyn talyn-flasher talyn-sim)
      if(_program STREQUAL "talyn")
        set(_summary_en "update the firmware of a Talyn device from the command line")
      elseif(_program STREQUAL "talyn-flasher")
        set(_summary_en "update the firmware of a Talyn device from a window")
      else()
        set(_summary_en "a simulated Talyn device on a pseudo-terminal")
      endif()
      add_custom_command(
        OUTPUT ${_man}/${_program}.1.gz
        COMMAND ${CMAKE_COMMAND} -E make_directory ${_man}
        COMMAND ${CMAKE_COMMAND} -E env TALYN_LANGUAGE=en
                ${TALYN_HELP2MAN} --no-info --section=1 --name=${_summary_en}
                --include=${_packaging}/man/${_program}.h2m --output=${_man}/${_program}.1 $<TARGET_FILE:${_program}>
        COMMAND ${TALYN_GZIP} -9nf ${_man}/${_program}.1
        DEPENDS ${_program} ${_packaging}/man/${_program}.h2m
        VERBATIM)
      add_custom_command(
        OUTPUT ${_man}/ru/${_program}.1.gz
        COMMAND ${CMAKE_COMMAND} -E make_directory ${_man}/ru
        COMMAND ${CMAKE_COMMAND} -E env TALYN_LANGUAGE=ru LOCPATH=${_locales}
                ${TALYN_HELP2MAN} --no-info --section=1 --locale=${_russian_locale}
                --include=${_packaging}/man/ru/${_program}.h2m --output=${_man}/ru/${_program}.1
                $<TARGET_FILE:${_program}>
        COMMAND ${TALYN_GZIP} -9nf ${_man}/ru/${_program}.1
        DEPENDS ${_program} ${_packaging}/man/ru/${_program}.h2m ${_locales}/${_russian_locale}/LC_CTYPE
        VERBATIM)
      list(APPEND _pages_en ${_man}/${_program}.1.gz)
      list(APPEND _pages_ru ${_man}/ru/${_program}.1.gz)
    endforeach()
    add_custom_target(talyn_manpages ALL DEPENDS ${_pages_en} ${_pages_ru})
    install(FILES ${_pages_en} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    install(FILES ${_pages_ru} DESTINATION ${CMAKE_INSTALL_MANDIR}/ru/man1)
  endif()
endif()
