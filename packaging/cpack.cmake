# The system-wide Debian package: `cpack -G DEB` in the build folder. Updates of a system install
# are the package manager's; the program's own updater only replaces per-user install trees.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME noorvia)
set(CPACK_PACKAGE_VENDOR Zarqelvo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "prayer times and adhan for the desktop")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_CONTACT "Zarqelvo <packages@noorvia.app>")

set(CPACK_DEBIAN_PACKAGE_RELEASE ${NOORVIA_DEB_RELEASE})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://noorvia.app")
set(CPACK_PACKAGE_DESCRIPTION
    "Noorvia computes the daily prayer times of the user's city, calls the adhan
at each prayer with a notification, and keeps running in the system tray.
It carries a Quran reader with search and verse-by-verse recitation, and the
daily remembrances with counters. Its interface is Arabic, right to left.")
# Libraries from the executable's links; by hand, libcurl, which it loads with its first
# download, and the GStreamer plugins it loads at run time: MP3 and WAV decoding and the
# PulseAudio sink (good), AAC/M4A (libav).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libcurl4, gstreamer1.0-plugins-base, gstreamer1.0-plugins-good, gstreamer1.0-libav")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "gstreamer1.0-gl, libgl1-mesa-dri")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
