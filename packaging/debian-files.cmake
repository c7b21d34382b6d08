# SPDX-License-Identifier: GPL-3.0-or-later
# Run by CPack on the staged files of the Debian package before it is made
# from them: what Debian asks of a package beyond what an installation
# holds. The manual pages and the changelog go compressed, without a name
# or a time in them, so that a rebuild gives the same bytes. The sample
# Titles, read-only in a user's own installation so that its owner's reader
# keeps bookmarks in the state file, are root's under /usr, which no user
# writes whatever the mode: they get 0644, as every file there.
set(root "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
file(GLOB pages "${root}/share/man/man*/*.[1-9]")
foreach(page ${pages})
  execute_process(COMMAND gzip -9nf "${page}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()
execute_process(COMMAND gzip -9nc "${CPACK_QV_CHANGELOG}"
  OUTPUT_FILE "${root}/share/doc/zuz/changelog.gz" COMMAND_ERROR_IS_FATAL ANY)
file(GLOB titles "${root}/share/zuz/titles/*.QV1")
file(CHMOD "${root}/share/doc/zuz/changelog.gz" ${titles}
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
