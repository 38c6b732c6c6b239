# The one date that every time stamp of a build takes, so that the same sources give the same
# packages whenever they are built: the file times that the resource compiler writes into the
# binaries, and the times of the packages' archive members. A SOURCE_DATE_EPOCH given by the
# caller wins; otherwise it is the time of the last commit or, in a tree without git (an exported
# archive), the date of the newest changelog entry.
#
#   zembrik_source_date_epoch(VARIABLE CHANGELOG)

# Seconds since 1970 of a Debian changelog trailer's date ("Wed, 16 Dec 2026 12:00:00 +0000").
function(_zembrik_changelog_epoch changelog variable)
    file(STRINGS "${changelog}" _trailers REGEX "^ -- ")
    list(GET _trailers 0 _trailer)
    set(_date "([0-9]+) ([A-Z][a-z][a-z]) ([0-9]+) ([0-9]+):([0-9]+):([0-9]+) ([-+])([0-9][0-9])([0-9][0-9])$")
    if(NOT _trailer MATCHES ">  [A-Z][a-z][a-z], +${_date}")
        message(FATAL_ERROR "No date in the newest entry of ${changelog}: ${_trailer}")
    endif()
    set(_day ${CMAKE_MATCH_1})
    set(_month_name ${CMAKE_MATCH_2})
    set(_year ${CMAKE_MATCH_3})
    math(EXPR _seconds "${CMAKE_MATCH_4} * 3600 + ${CMAKE_MATCH_5} * 60 + ${CMAKE_MATCH_6}
        - (${CMAKE_MATCH_7}1) * (${CMAKE_MATCH_8} * 3600 + ${CMAKE_MATCH_9} * 60)")

    # Days since 1970-01-01 of a date in the proleptic Gregorian calendar, counted in years
    # that start on 1 March, so that the leap day comes last.
    set(_months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
    list(FIND _months ${_month_name} _month)
    if(_month LESS 0)
        message(FATAL_ERROR "No such month in ${changelog}: ${_month_name}")
    endif()
    if(_month LESS 2)
        math(EXPR _year "${_year} - 1")
        math(EXPR _month "${_month} + 10")
    else()
        math(EXPR _month "${_month} - 2")
    endif()
    math(EXPR _era "${_year} / 400")
    math(EXPR _year_of_era "${_year} - ${_era} * 400")
    math(EXPR _day_of_year "(153 * ${_month} + 2) / 5 + ${_day} - 1")
    math(EXPR _days "${_era} * 146097 + ${_year_of_era} * 365 + ${_year_of_era} / 4
        - ${_year_of_era} / 100 + ${_day_of_year} - 719468")
    math(EXPR _epoch "${_days} * 86400 + ${_seconds}")
    set(${variable} ${_epoch} PARENT_SCOPE)
endfunction()

function(zembrik_source_date_epoch variable changelog)
    set(_epoch "$ENV{SOURCE_DATE_EPOCH}")
    set(_from "SOURCE_DATE_EPOCH")
    if(_epoch STREQUAL "")
        find_package(Git QUIET)
    endif()
    if(_epoch STREQUAL "" AND GIT_FOUND)
        # Only a checkout of this project counts, not one that an exported tree lies in.
        execute_process(COMMAND "${GIT_EXECUTABLE}" rev-parse --show-toplevel --git-path logs/HEAD
            WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
            RESULT_VARIABLE _failed OUTPUT_VARIABLE _paths ERROR_QUIET
            OUTPUT_STRIP_TRAILING_WHITESPACE)
        if(NOT _failed)
            string(REPLACE "\n" ";" _paths "${_paths}")
            list(GET _paths 0 _top)
            list(GET _paths 1 _reflog)
            file(REAL_PATH "${_top}" _top)
            file(REAL_PATH "${PROJECT_SOURCE_DIR}" _source)
        endif()
        if(NOT _failed AND _top STREQUAL _source)
            execute_process(
                COMMAND "${GIT_EXECUTABLE}" -c log.showSignature=false log -1 --format=%ct
                WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
                RESULT_VARIABLE _failed OUTPUT_VARIABLE _epoch ERROR_QUIET
                OUTPUT_STRIP_TRAILING_WHITESPACE)
            if(_failed)
                set(_epoch "")
            else()
                set(_from "the last commit")
                # A new commit or checkout configures again, so that the date follows it.
                file(REAL_PATH "${_reflog}" _reflog BASE_DIRECTORY "${PROJECT_SOURCE_DIR}")
                if(EXISTS "${_reflog}")
                    set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY
                        CMAKE_CONFIGURE_DEPENDS "${_reflog}")
                endif()
            endif()
        endif()
    endif()
    if(_epoch STREQUAL "")
        _zembrik_changelog_epoch("${changelog}" _epoch)
        set(_from "the changelog")
    endif()
    if(NOT _epoch MATCHES "^[0-9]+$")
        message(FATAL_ERROR "SOURCE_DATE_EPOCH must be a whole number of seconds: ${_epoch}")
    endif()
    message(STATUS "Time stamps of the build: ${_epoch}, from ${_from}")
    set(${variable} ${_epoch} PARENT_SCOPE)
endfunction()
