# The installable package: `cmake --build build --target package` writes a
# .deb that installs the programs under <prefix>/lib/agentes-retencion, their
# launchers, the empty database each user's own file is made from, the
# regional-settings variant, the menu entry with its icon, the manual pages,
# the bash completion of agentes-retencion-ddjj and the documentation
# (copyright, changelog) a Debian package carries.

set(RETEN_PACKAGE_DIR ${CMAKE_BINARY_DIR}/paquete)

# The empty database (reference tables only), made with the default key.
add_custom_command(
  OUTPUT ${RETEN_PACKAGE_DIR}/RETEN.MDB
  COMMAND ${CMAKE_COMMAND} -E make_directory ${RETEN_PACKAGE_DIR}
  COMMAND ${CMAKE_COMMAND} -E rm -f ${RETEN_PACKAGE_DIR}/RETEN.MDB
  COMMAND crear_base ${RETEN_PACKAGE_DIR}/RETEN.MDB ${PROJECT_SOURCE_DIR}/data
  DEPENDS crear_base
  COMMENT "Preparando la base vacía del paquete")

# Argentine settings with a four-digit year in the short date.
add_custom_command(
  OUTPUT ${RETEN_PACKAGE_DIR}/locale/es_AR.UTF-8/LC_TIME
  COMMAND ${CMAKE_COMMAND} -E make_directory ${RETEN_PACKAGE_DIR}/locale
  COMMAND localedef -i ${PROJECT_SOURCE_DIR}/scripts/locale/es_AR -f UTF-8
          ${RETEN_PACKAGE_DIR}/locale/es_AR.UTF-8
  DEPENDS ${PROJECT_SOURCE_DIR}/scripts/locale/es_AR
  COMMENT "Compilando la configuración regional del paquete")
add_custom_target(reten_package_files ALL
  DEPENDS ${RETEN_PACKAGE_DIR}/RETEN.MDB ${RETEN_PACKAGE_DIR}/locale/es_AR.UTF-8/LC_TIME)

# Compressed as Debian wants them: the most, and without a time stamp, so the
# same sources give the same package.
set(RETEN_GZIPPED)
function(reten_gzip source name)
  set(out ${RETEN_PACKAGE_DIR}/gz/${name}.gz)
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${RETEN_PACKAGE_DIR}/gz
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${RETEN_PACKAGE_DIR}/gz/${name}
    COMMAND gzip -9nf ${RETEN_PACKAGE_DIR}/gz/${name}
    DEPENDS ${source}
    COMMENT "Comprimiendo ${name}")
  set(RETEN_GZIPPED ${RETEN_GZIPPED} ${out} PARENT_SCOPE)
endfunction()
reten_gzip(${PROJECT_SOURCE_DIR}/packaging/changelog changelog.Debian)
foreach(page agentes-retencion agentes-retencion-ddjj)
  reten_gzip(${PROJECT_SOURCE_DIR}/packaging/man/${page}.1 ${page}.1)
endforeach()
add_custom_target(reten_package_docs ALL DEPENDS ${RETEN_GZIPPED})

foreach(program reten ddjj)
  set(PROGRAM ${program})
  configure_file(${PROJECT_SOURCE_DIR}/packaging/launcher.sh.in
                 ${RETEN_PACKAGE_DIR}/launcher-${program} @ONLY)
endforeach()

set(RETEN_LIBDIR lib/agentes-retencion)
install(TARGETS reten ddjj crear_base RUNTIME DESTINATION ${RETEN_LIBDIR})
install(TARGETS ddjj_imprimir LIBRARY DESTINATION ${RETEN_LIBDIR}/modulos)
install(FILES "${PROJECT_SOURCE_DIR}/src/app/ayuda en linea.html" DESTINATION ${RETEN_LIBDIR})
install(DIRECTORY ${RETEN_PACKAGE_DIR}/locale DESTINATION ${RETEN_LIBDIR})
install(FILES ${RETEN_PACKAGE_DIR}/RETEN.MDB DESTINATION share/agentes-retencion)
install(PROGRAMS ${RETEN_PACKAGE_DIR}/launcher-reten DESTINATION bin RENAME agentes-retencion)
install(PROGRAMS ${RETEN_PACKAGE_DIR}/launcher-ddjj DESTINATION bin
        RENAME agentes-retencion-ddjj)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/agentes-retencion.desktop
        DESTINATION share/applications)
# The icon the program's windows carry, in every size of the theme and drawn.
foreach(size IN LISTS RETEN_ICON_SIZES)
  install(FILES ${RETEN_ICON_DIR}/aplicacion${size}.png
          DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME agentes-retencion.png)
endforeach()
install(FILES ${RETEN_ICON_SVG} DESTINATION share/icons/hicolor/scalable/apps)
install(FILES ${RETEN_PACKAGE_DIR}/gz/agentes-retencion.1.gz
              ${RETEN_PACKAGE_DIR}/gz/agentes-retencion-ddjj.1.gz
        DESTINATION share/man/man1)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/bash-completion/agentes-retencion-ddjj
        DESTINATION share/bash-completion/completions)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/docs/architecture.md
              ${PROJECT_SOURCE_DIR}/packaging/copyright
              ${RETEN_PACKAGE_DIR}/gz/changelog.Debian.gz
        DESTINATION share/doc/agentes-retencion)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/lintian-overrides
        DESTINATION share/lintian/overrides RENAME agentes-retencion)

# The package's version is the changelog's latest entry (cmake/Version.cmake).
set(CPACK_DEBIAN_PACKAGE_RELEASE ${RETEN_PACKAGE_RELEASE})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME agentes-retencion)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_CONTACT "Mesa de Ayuda <soporte@agentes-retencion.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "declaración jurada de agentes de retención y/o percepción")
# The long description; CPack puts the summary above it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Programa de escritorio para agentes de retención y/o percepción y sus
contadores. Guarda cualquier cantidad de agentes en una base local cifrada
y protegida con contraseña, permite cargar cada rubro de la declaración
jurada y relevamiento de datos en una pantalla propia, imprimirla en papel
oficio, verla o guardarla como PDF, y grabarla como el archivo DDJJ.TXT que
se presenta al organismo.

Incluye agentes-retencion-ddjj, que lista los agentes, exporta, imprime,
copia y restaura la base y verifica un DDJJ.TXT desde la línea de comandos.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
# The screens' sans-serif face: without it a bare system's fontconfig answers
# "sans-serif" with Liberation Mono and every window is set in a typewriter face.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "fonts-liberation, fonts-wine, fonts-dejavu-core, qt6-translations-l10n")
include(CPack)
