# zembrik_add_wayland_protocol(TARGET XML): the client side of a Wayland protocol, generated
# from its definition by wayland-scanner at build time, built into TARGET. The generated header
# is found as <NAME-client-protocol.h>.
find_package(PkgConfig REQUIRED)
pkg_get_variable(ZEMBRIK_WAYLAND_SCANNER wayland-scanner wayland_scanner)
set(_zembrik_wayland_scanner ${CMAKE_CURRENT_LIST_DIR}/wayland-scanner.cmake)

function(zembrik_add_wayland_protocol target xml)
    get_filename_component(name ${xml} NAME_WE)
    set(dir ${CMAKE_CURRENT_BINARY_DIR}/wayland-protocols)
    set(header ${dir}/${name}-client-protocol.h)
    set(code ${dir}/${name}-protocol.c)
    add_custom_command(OUTPUT ${header} ${code}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
        COMMAND ${CMAKE_COMMAND} -DSCANNER=${ZEMBRIK_WAYLAND_SCANNER} -DMODE=client-header
            -DXML=${xml} -DOUT=${header} -P ${_zembrik_wayland_scanner}
        COMMAND ${CMAKE_COMMAND} -DSCANNER=${ZEMBRIK_WAYLAND_SCANNER} -DMODE=private-code
            -DXML=${xml} -DOUT=${code} -P ${_zembrik_wayland_scanner}
        DEPENDS ${xml} ${_zembrik_wayland_scanner} VERBATIM)
    target_sources(${target} PRIVATE ${header} ${code})
    target_include_directories(${target} PRIVATE ${dir})
    set_source_files_properties(${code} PROPERTIES SKIP_AUTOGEN ON)
endfunction()
