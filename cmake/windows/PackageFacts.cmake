# What the Windows package is made of, in one place: the build (what is
# installed into the program's folder), the installer's description and the
# tests all read this file.

set(VORNISK_WINDOWS_PRODUCT "Vornisk")
set(VORNISK_WINDOWS_MANUFACTURER "Vornisk")
set(VORNISK_WINDOWS_VERSION "${PROJECT_VERSION}")
set(VORNISK_WINDOWS_DESCRIPTION "Налагодження токарного верстата за еталоном")
# The installer's identity across versions: never changes.
set(VORNISK_WINDOWS_UPGRADE_CODE "6F3C9A52-1D2E-4B7A-9C41-2E8D5B7F0A13")
set(VORNISK_WINDOWS_EXE "vornisk.exe")
set(VORNISK_WINDOWS_ICON "${PROJECT_SOURCE_DIR}/assets/main/icon.ico")
set(VORNISK_WINDOWS_MSI "Vornisk-${PROJECT_VERSION}-x64.msi")
set(VORNISK_WINDOWS_ZIP "Vornisk-${PROJECT_VERSION}-windows-x64.zip")
# The folder in the zip, and below the user's programs folder
# (%LOCALAPPDATA%\Programs) once installed.
set(VORNISK_WINDOWS_FOLDER "Vornisk")

# Qt's libraries (from the cross-built Qt's bin/) and the compiler's run-time
# (from mingw-w64), beside the program.
set(VORNISK_WINDOWS_QT_DLLS Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll Qt6PrintSupport.dll)
set(VORNISK_WINDOWS_RUNTIME_DLLS libgcc_s_seh-1.dll libstdc++-6.dll libwinpthread-1.dll)
# Qt's plugins, below plugins/ in Qt and in the program's folder alike. The
# program draws with Qt's own "Windows" style, which needs no plugin.
set(VORNISK_WINDOWS_PLUGINS platforms/qwindows.dll)
# Qt's Ukrainian catalogue, from Debian's qt6-translations-l10n.
set(VORNISK_WINDOWS_TRANSLATIONS_DIR /usr/share/qt6/translations)
set(VORNISK_WINDOWS_TRANSLATIONS qtbase_uk.qm)
# The face the layouts were measured with, built into the program, and its
# licence beside it.
set(VORNISK_WINDOWS_FONT_DIR /usr/share/fonts/truetype/liberation2)
set(VORNISK_WINDOWS_FONTS
    LiberationSans-Regular.ttf LiberationSans-Bold.ttf LiberationSans-Italic.ttf)
set(VORNISK_WINDOWS_FONT_LICENCE /usr/share/doc/fonts-liberation2/copyright)

# Every file of the program's folder, as the package must hold it and nothing else.
set(VORNISK_WINDOWS_FILES
    ${VORNISK_WINDOWS_EXE} ${VORNISK_WINDOWS_QT_DLLS} ${VORNISK_WINDOWS_RUNTIME_DLLS}
    ${VORNISK_WINDOWS_PLUGINS} translations/${VORNISK_WINDOWS_TRANSLATIONS}
    qt.conf LICENSE.txt LiberationSans-LICENSE.txt)

# The libraries that are part of Windows 10 and 11 (matched without regard to
# case): an import of anything else must be in the program's folder.
set(VORNISK_WINDOWS_SYSTEM_DLLS
    advapi32.dll authz.dll comdlg32.dll d3d9.dll d3d11.dll dwmapi.dll dwrite.dll dxgi.dll
    gdi32.dll imm32.dll kernel32.dll mpr.dll msvcrt.dll netapi32.dll ole32.dll oleaut32.dll
    shcore.dll shell32.dll shlwapi.dll user32.dll userenv.dll uxtheme.dll version.dll
    winmm.dll winspool.drv ws2_32.dll wtsapi32.dll
    api-ms-win-core-synch-l1-2-0.dll api-ms-win-core-winrt-l1-1-0.dll
    api-ms-win-core-winrt-string-l1-1-0.dll)
