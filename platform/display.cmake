# The display's text and frame capture: fontconfig and FreeType for named faces, zlib for PNG.
pkg_check_modules(ZAVO_FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
pkg_check_modules(ZAVO_FREETYPE REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(ZAVO_ZLIB REQUIRED IMPORTED_TARGET zlib)
target_link_libraries(zavoplatform PRIVATE PkgConfig::ZAVO_FONTCONFIG PkgConfig::ZAVO_FREETYPE PkgConfig::ZAVO_ZLIB)
