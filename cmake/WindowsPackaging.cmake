# make windows: the 64-bit installer, through CPack's NSIS generator, and a
# zip of the two programs for PCs where nothing may be installed.
#   build-windows/talyn-flasher-VERSION-win64.exe
#   build-windows/talyn-flasher-VERSION-win64.zip
# The installer puts the programs into Program Files\Talyn Flasher\bin, adds
# a Start-menu entry for the window, opens .fwp packages with the window,
# offers to put talyn.exe on the PATH, and leaves an uninstaller (Uninstall.exe,
# in the folder above the programs: the window then keeps its settings in
# %APPDATA%, never beside itself).
set(_windows ${CMAKE_CURRENT_SOURCE_DIR}/packaging/windows)
install(TARGETS talyn talyn-flasher RUNTIME DESTINATION bin)

set(CPACK_GENERATOR NSIS)
# The values below reach NSIS exactly as written here (quotes, backslashes).
set(CPACK_VERBATIM_VARIABLES ON)
set(CPACK_PACKAGE_NAME "Talyn Flasher")
set(CPACK_PACKAGE_VENDOR "Talyn")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "firmware flasher for Talyn devices on a serial line")
set(CPACK_PACKAGE_FILE_NAME talyn-flasher-${PROJECT_VERSION}-win64)
set(CPACK_PACKAGE_INSTALL_DIRECTORY "Talyn Flasher")
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY "Talyn Flasher")
set(CPACK_STRIP_FILES ON)
# A 64-bit installer (NSIS makes a 32-bit one by default), into the 64-bit
# Program Files.
set(CPACK_NSIS_DEFINES "Target amd64-unicode")
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_PACKAGE_NAME "Talyn Flasher ${PROJECT_VERSION}")
set(CPACK_NSIS_DISPLAY_NAME "Talyn Flasher ${PROJECT_VERSION}")
set(CPACK_NSIS_MUI_ICON ${_windows}/talyn-flasher.ico)
set(CPACK_NSIS_MUI_UNIICON ${_windows}/talyn-flasher.ico)
set(CPACK_NSIS_INSTALLED_ICON_NAME "bin\\talyn-flasher.exe")
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
# The Start-menu entry of the window; its icon is the program's own.
set(CPACK_PACKAGE_EXECUTABLES "talyn-flasher" "Talyn CORE FLASHER")
# The installer's page that asks whether talyn.exe goes on the PATH (of
# every user, of the one installing, or not at all: the default).
set(CPACK_NSIS_MODIFY_PATH ON)
# .fwp packages open in the window, .station files in the station window; the
# associations go with the uninstall.
set(CPACK_NSIS_EXTRA_INSTALL_COMMANDS [=[
  WriteRegStr HKCR ".fwp" "" "TalynFlasher.Package"
  WriteRegStr HKCR "TalynFlasher.Package" "" "Talyn firmware package"
  WriteRegStr HKCR "TalynFlasher.Package\DefaultIcon" "" "$INSTDIR\bin\talyn-flasher.exe,0"
  WriteRegStr HKCR "TalynFlasher.Package\shell\open\command" "" '"$INSTDIR\bin\talyn-flasher.exe" "%1"'
  WriteRegStr HKCR ".station" "" "TalynFlasher.Station"
  WriteRegStr HKCR "TalynFlasher.Station" "" "Talyn station file"
  WriteRegStr HKCR "TalynFlasher.Station\DefaultIcon" "" "$INSTDIR\bin\talyn-flasher.exe,0"
  WriteRegStr HKCR "TalynFlasher.Station\shell\open\command" "" '"$INSTDIR\bin\talyn-flasher.exe" --station "%1"'
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
]=])
set(CPACK_NSIS_EXTRA_UNINSTALL_COMMANDS [=[
  ReadRegStr $0 HKCR ".fwp" ""
  StrCmp $0 "TalynFlasher.Package" 0 +2
    DeleteRegKey HKCR ".fwp"
  DeleteRegKey HKCR "TalynFlasher.Package"
  ReadRegStr $0 HKCR ".station" ""
  StrCmp $0 "TalynFlasher.Station" 0 +2
    DeleteRegKey HKCR ".station"
  DeleteRegKey HKCR "TalynFlasher.Station"
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
]=])
include(CPack)

# The zip: one folder with the two programs, which run from wherever it is
# unpacked (their settings then stay beside them).
set(_zip_name talyn-flasher-${PROJECT_VERSION}-win64)
set(_zip_dir ${CMAKE_CURRENT_BINARY_DIR}/zip/${_zip_name})
add_custom_command(
  OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/${_zip_name}.zip
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${CMAKE_CURRENT_BINARY_DIR}/zip
  COMMAND ${CMAKE_COMMAND} -E make_directory ${_zip_dir}
  COMMAND ${CMAKE_STRIP} -o ${_zip_dir}/talyn.exe $<TARGET_FILE:talyn>
  COMMAND ${CMAKE_STRIP} -o ${_zip_dir}/talyn-flasher.exe $<TARGET_FILE:talyn-flasher>
  COMMAND ${CMAKE_COMMAND} -E chdir ${CMAKE_CURRENT_BINARY_DIR}/zip
          ${CMAKE_COMMAND} -E tar cf ${CMAKE_CURRENT_BINARY_DIR}/${_zip_name}.zip --format=zip ${_zip_name}
  DEPENDS talyn talyn-flasher
  VERBATIM)
add_custom_target(windows_zip ALL DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/${_zip_name}.zip)
