# Run by cpack before and after it makes each Windows package. cpack takes the staged files in the
# order that the file system lists them, which changes from one machine or folder to the next, and
# a zip holds local times. So, for the same sources to give the same packages: before the
# installer is made, its uninstaller's list of files is written out in name order; after the zip
# is made, it is written again in name order, its times in UTC. The times themselves are the
# sources' date (SOURCE_DATE_EPOCH, set for cpack), which the archiver takes for every file.
file(GLOB_RECURSE _files RELATIVE "${CPACK_TEMPORARY_DIRECTORY}" LIST_DIRECTORIES false
    "${CPACK_TEMPORARY_DIRECTORY}/*")
list(SORT _files)

if(CPACK_GENERATOR STREQUAL "NSIS" AND NOT CPACK_PACKAGE_FILES)
    file(GLOB_RECURSE _folders RELATIVE "${CPACK_TEMPORARY_DIRECTORY}" LIST_DIRECTORIES true
        "${CPACK_TEMPORARY_DIRECTORY}/*")
    list(REMOVE_ITEM _folders ${_files})
    # Deepest first, so that each folder is empty when its turn comes.
    list(SORT _folders)
    list(REVERSE _folders)
    set(_lines "")
    foreach(_file IN LISTS _files)
        string(REPLACE "/" "\\" _file "${_file}")
        string(APPEND _lines "    Delete \"\$INSTDIR\\${_file}\"\n")
    endforeach()
    foreach(_folder IN LISTS _folders)
        string(REPLACE "/" "\\" _folder "${_folder}")
        string(APPEND _lines "    RMDir \"\$INSTDIR\\${_folder}\"\n")
    endforeach()
    file(WRITE "${CPACK_TOPLEVEL_DIRECTORY}/uninstall-files.nsh" "${_lines}")
endif()

foreach(_package IN LISTS CPACK_PACKAGE_FILES)
    if(NOT _package MATCHES "\\.zip$")
        continue()
    endif()
    get_filename_component(_top "${CPACK_TEMPORARY_DIRECTORY}" NAME)
    list(TRANSFORM _files PREPEND "${_top}/")
    list(JOIN _files "\n" _list)
    file(WRITE "${CPACK_TOPLEVEL_DIRECTORY}/zip-files.txt" "${_list}\n")
    file(REMOVE "${_package}")
    execute_process(
        COMMAND "${CMAKE_COMMAND}" -E env TZ=UTC0
                "${CMAKE_COMMAND}" -E tar cf "${_package}" --format=zip
                "--files-from=${CPACK_TOPLEVEL_DIRECTORY}/zip-files.txt"
        WORKING_DIRECTORY "${CPACK_TEMPORARY_DIRECTORY}/.."
        COMMAND_ERROR_IS_FATAL ANY)
endforeach()
