# cmake -DSCANNER=... -DMODE=... -DXML=... -DOUT=... -P wayland-scanner.cmake: runs wayland-scanner
# and passes on everything it says but one warning. KDE's window-management protocol, as Debian 12
# and 13 ship it, numbers some enum entries' "since" out of order; the scanner says so on every
# build, and it says nothing about the code it writes.
execute_process(COMMAND ${SCANNER} ${MODE} ${XML} ${OUT}
    RESULT_VARIABLE status ERROR_VARIABLE said)
string(REGEX REPLACE "[^\n]*: warning: since version not increasing\n+" "" said "${said}")
if(said)
    message(NOTICE "${said}")
endif()
if(NOT status EQUAL 0)
    message(FATAL_ERROR "wayland-scanner ${MODE} ${XML}: ${status}")
endif()
