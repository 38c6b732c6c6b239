# zembrik_add_wayland_protocol(TARGET XML): the client side of a Wayland protocol, generated
# from its definition by wayland-scanner at build time, built into TARGET. The generated header
# is found as <NAME-client-protocol.h>.
find_package(PkgConfig REQUIRED)
pkg_get_variable(ZEMBRIK_WAYLAND_SCANNER wayland-scanner wayland_scanner)

function(zembrik_add_wayland_protocol target xml)
    get_filename_component(name ${xml} NAME_WE)
    set(dir ${CMAKE_CURRENT_BINARY_DIR}/wayland-protocols)
    set(header ${dir}/${name}-client-protocol.h)
    set(code ${dir}/${name}-protocol.c)
    add_custom_command(OUTPUT ${header} ${code}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
        COMMAND ${ZEMBRIK_WAYLAND_SCANNER} client-header ${xml} ${header}
        COMMAND ${ZEMBRIK_WAYLAND_SCANNER} private-code ${xml} ${code}
        DEPENDS ${xml} VERBATIM)
    target_sources(${target} PRIVATE ${header} ${code})
    target_include_directories(${target} PRIVATE ${dir})
    set_source_files_properties(${code} PROPERTIES SKIP_AUTOGEN ON)
endfunction()
