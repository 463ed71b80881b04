# Run by CPack's External generator on the staged files (CPACK_EXTERNAL_PACKAGE_SCRIPT): writes
# the package, funcplug-<version>-<system>.zip or .tar.gz, and SHA256SUMS beside it in the build
# folder. The archive depends on the staged contents alone: entries in byte order of their names,
# every time SOURCE_DATE_EPOCH or else the time of the last commit, modes 644 and 755, owner 0,
# no extra attributes, no time in the gzip header, zip times in UTC.
set(epoch "$ENV{SOURCE_DATE_EPOCH}")
if(epoch STREQUAL "")
  execute_process(COMMAND git -C "${CPACK_FUNCPLUG_SOURCE_DIR}" log -1 --format=%ct
                  OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE failed)
  if(failed OR NOT epoch MATCHES "^[0-9]+$")
    set(epoch 1767225600)  # 2026-01-01 00:00:00 UTC, for sources outside git
  endif()
endif()

set(top "${CPACK_TOPLEVEL_DIRECTORY}")
get_filename_component(folder "${CPACK_TEMPORARY_DIRECTORY}" NAME)
file(GLOB_RECURSE entries LIST_DIRECTORIES true RELATIVE "${top}" "${CPACK_TEMPORARY_DIRECTORY}/*")
list(APPEND entries "${folder}")
list(SORT entries)
execute_process(COMMAND chmod -R u=rwX,go=rX "${CPACK_TEMPORARY_DIRECTORY}" COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND touch -h -d "@${epoch}" ${entries} WORKING_DIRECTORY "${top}" COMMAND_ERROR_IS_FATAL ANY)

set(package "${top}/${CPACK_PACKAGE_FILE_NAME}.${CPACK_FUNCPLUG_ARCHIVE_FORMAT}")
file(REMOVE "${package}")
if(CPACK_FUNCPLUG_ARCHIVE_FORMAT STREQUAL "zip")
  find_program(zip zip)
  if(NOT zip)
    message(FATAL_ERROR "packaging needs zip (Debian package zip; scripts/install_deps.sh installs it)")
  endif()
  # -X: no owner or extra time fields; -D: no folder entries. Zip stores local time: make it UTC.
  execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC0 ${zip} -X -D -q -9 "${package}" ${entries}
                  WORKING_DIRECTORY "${top}" COMMAND_ERROR_IS_FATAL ANY)
else()
  execute_process(COMMAND tar --format=gnu --no-recursion --owner=0 --group=0 --numeric-owner
                          "--mtime=@${epoch}" -cf - ${entries}
                  COMMAND gzip -9 -n
                  WORKING_DIRECTORY "${top}" OUTPUT_FILE "${package}" COMMAND_ERROR_IS_FATAL ANY)
endif()
set(CPACK_EXTERNAL_BUILT_PACKAGES "${package}")

file(SHA256 "${package}" hash)
get_filename_component(name "${package}" NAME)
file(WRITE "${CPACK_PACKAGE_DIRECTORY}/SHA256SUMS" "${hash}  ${name}\n")
