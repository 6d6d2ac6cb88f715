# The installed layout and the Debian package (cpack -G DEB in the build):
#   /usr/bin/pelorix-os                   link to the program
#   /usr/lib/pelorix-os/                  the program, its browser library, the session launcher
#   /usr/share/pelorix-os/                the shipped files, copied on first start into
#                                         ~/.local/share/pelorix-os/, where the program works
#   /usr/share/applications, icons, metainfo, xsessions, wayland-sessions: menu and login entries
set(PELORIX_PROGRAM_DIR lib/pelorix-os)
set(PELORIX_DATA_DIR share/pelorix-os)

install(TARGETS pelorix RUNTIME DESTINATION ${PELORIX_PROGRAM_DIR})
install(TARGETS pelorix_browser LIBRARY DESTINATION ${PELORIX_PROGRAM_DIR})
install(TARGETS pelorix-web RUNTIME DESTINATION ${PELORIX_PROGRAM_DIR})
install(PROGRAMS packaging/pelorix-session packaging/pelorix-wayland-session DESTINATION ${PELORIX_PROGRAM_DIR})
install(DIRECTORY data/ DESTINATION ${PELORIX_DATA_DIR})

file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/packaging)
file(CREATE_LINK ../${PELORIX_PROGRAM_DIR}/pelorix ${CMAKE_BINARY_DIR}/packaging/pelorix-os SYMBOLIC)
install(FILES ${CMAKE_BINARY_DIR}/packaging/pelorix-os DESTINATION bin)

install(FILES packaging/pelorix-os.desktop DESTINATION share/applications)
install(FILES packaging/org.pelorix.pelorixos.metainfo.xml DESTINATION share/metainfo)
install(FILES packaging/pelorix-os-xsession.desktop DESTINATION share/xsessions RENAME pelorix-os.desktop)
install(FILES packaging/pelorix-os-wayland-session.desktop DESTINATION share/wayland-sessions RENAME pelorix-os.desktop)

# The menu icons, drawn by the artwork generator.
set(PELORIX_ICON_DIR ${CMAKE_BINARY_DIR}/packaging/icons)
set(PELORIX_ICON_SIZES 48 128 256)
list(TRANSFORM PELORIX_ICON_SIZES REPLACE "(.+)" "${PELORIX_ICON_DIR}/pelorix-os-\\1.png" OUTPUT_VARIABLE PELORIX_ICON_FILES)
add_custom_command(OUTPUT ${PELORIX_ICON_FILES}
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen $<TARGET_FILE:pelorix-artgen> --icons ${PELORIX_ICON_DIR}
  DEPENDS pelorix-artgen
  COMMENT "Drawing the menu icons"
  VERBATIM)
add_custom_target(pelorix_icons ALL DEPENDS ${PELORIX_ICON_FILES})
foreach(size IN LISTS PELORIX_ICON_SIZES)
  install(FILES ${PELORIX_ICON_DIR}/pelorix-os-${size}.png
    DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME pelorix-os.png)
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pelorix-os)
set(CPACK_PACKAGE_VENDOR "Pelorix")
set(CPACK_PACKAGE_CONTACT "Pelorix developers <developers@pelorix.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "small simulated desktop system")
set(CPACK_PACKAGE_DESCRIPTION "Pelorix OS puts a little desktop system of its own on the whole screen:
a boot screen, a lock cover with a clock, a desktop with a dock, and windows
for settings, files, pictures, videos, a web browser, an anime schedule, an
app store and the weather. It can also be picked as a session at the login
screen.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://pelorix.invalid/")
# The libraries the program and the browser library link...
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
# ...and what they load at run time that no library pulls in: the video
# player's GStreamer plugins, the Chinese fonts, Qt's Chinese translations,
# the web engine's helper process, locale files and resources, and Qt's
# Wayland platform, which Qt picks on a Wayland desktop.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "qt6-wayland, gstreamer1.0-plugins-base, gstreamer1.0-plugins-good, gstreamer1.0-libav, fonts-noto-cjk, qt6-translations-l10n, libqt6webenginecore6-bin, libqt6webengine6-data")
# The session's black root window; the Qt 6 front-end of fcitx5 (IBus's is
# in Qt itself), so Chinese can be typed; the accessibility bus a screen
# reader reads the shell through; the kiosk compositor the Wayland session
# runs the shell in, and the XWayland it will not start without.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "x11-xserver-utils, fcitx5-frontend-qt6, at-spi2-core, cage, xwayland")
include(CPack)
