# The Debian package, built by `cpack -G DEB` (scripts/package.sh).  The
# library dependencies come from dpkg-shlibdeps, so a new library linked
# in follows by itself; what the program loads or uses by name at run time
# is listed here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME sonvane)
set(CPACK_PACKAGE_VENDOR "Tarkel Brindlework")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "skinned audio mixer for the notification area")
set(CPACK_PACKAGE_DESCRIPTION [=[
Sonvane shows the mixer of one sound card as two small, always-on-top
windows: a playback mixer and a recording mixer with a channel strip for
every line: volume cursors, typed values, mute, solo, separate left and
right channels, recording source selection, bass and treble knobs, a level
meter and an over-peak window.  It lives in the notification area, where
the wheel over its icon sets the master volume and a middle click mutes it.]=])
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Sonvane developers <sonvane@tarkel.invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The xcb platform plugin draws the windows and the tray icons; the windows'
# Arial is Liberation Sans, its metric twin.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-liberation2")
# ALSA's default mixer on a desktop is the sound server's, through its plugin;
# Qt's own catalogues translate the message boxes' buttons.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libasound2-plugins, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# What the package puts in /etc is the administrator's to change.
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/conffiles "${SONVANE_AUTOSTART_DIR}/sonvane.desktop\n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_CURRENT_BINARY_DIR}/conffiles)
include(CPack)
