# The package's version is the changelog's latest entry: the program's
# version and the packaging revision ("2.0-1").
file(STRINGS ${PROJECT_SOURCE_DIR}/packaging/changelog RETEN_CHANGELOG_TOP LIMIT_COUNT 1)
if(NOT RETEN_CHANGELOG_TOP MATCHES "^agentes-retencion \\(([^-]+)-([^)]+)\\)")
  message(FATAL_ERROR "packaging/changelog: the first line gives no version: ${RETEN_CHANGELOG_TOP}")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "packaging/changelog is at ${CMAKE_MATCH_1}, the program at "
                      "${PROJECT_VERSION}: add an entry for this version")
endif()
set(RETEN_PACKAGE_RELEASE ${CMAKE_MATCH_2})
# What `ddjj --version` says: the package's version ("2.0-1").
set(RETEN_PACKAGE_VERSION ${PROJECT_VERSION}-${RETEN_PACKAGE_RELEASE})

# A new entry configures again, so the programs take the new version.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog)
