# Run by cpack once the packages are built: cpack writes each member of a package's ar archive
# (debian-binary, control.tar.*, data.tar.*) with the permissions that the umask gave its file.
# They become rw-r--r--, as dpkg-deb writes them, whatever the umask.
set(_mode "100644  ")
set(_mode_file "${CPACK_TOPLEVEL_DIRECTORY}/ar-member-mode")
file(WRITE "${_mode_file}" "${_mode}")
foreach(_package IN LISTS CPACK_PACKAGE_FILES)
    if(NOT _package MATCHES "\\.deb$")
        continue()
    endif()
    file(READ "${_package}" _magic LIMIT 8)
    if(NOT _magic STREQUAL "!<arch>\n")
        message(FATAL_ERROR "${_package} is not an ar archive")
    endif()
    file(SIZE "${_package}" _size)
    # Each member: a 60-byte header (name 16, date 12, owner 6, group 6, mode 8, size 10, "`\n")
    # and its data, padded to an even length.
    set(_header 8)
    while(_header LESS _size)
        file(READ "${_package}" _fields OFFSET ${_header} LIMIT 60)
        string(SUBSTRING "${_fields}" 48 10 _length)
        string(SUBSTRING "${_fields}" 58 2 _end)
        string(STRIP "${_length}" _length)
        if(NOT _end STREQUAL "`\n" OR NOT _length MATCHES "^[0-9]+$")
            message(FATAL_ERROR "${_package}: no ar member header at byte ${_header}")
        endif()
        math(EXPR _mode_at "${_header} + 40")
        execute_process(
            COMMAND dd of=${_package} bs=1 seek=${_mode_at} conv=notrunc status=none
            INPUT_FILE "${_mode_file}"
            COMMAND_ERROR_IS_FATAL ANY)
        math(EXPR _header "${_header} + 60 + ${_length} + ${_length} % 2")
    endwhile()
endforeach()
file(REMOVE "${_mode_file}")
