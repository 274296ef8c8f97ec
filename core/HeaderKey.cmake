# The header key of enciphered files must be exactly 13 ASCII letters.
# Run as a script (cmake -DORBEL_HEADER_KEY=... -P HeaderKey.cmake) it checks
# the given value, which is how the tests exercise the rule.
function(orbel_check_header_key value)
    string(LENGTH "${value}" length)
    if(NOT length EQUAL 13 OR NOT value MATCHES "^[A-Za-z]+$")
        message(FATAL_ERROR "ORBEL_HEADER_KEY must be exactly 13 ASCII letters, not \"${value}\"")
    endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    orbel_check_header_key("${ORBEL_HEADER_KEY}")
endif()
