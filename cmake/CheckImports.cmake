# Run with cmake -P after linking a Windows executable:
#   -DOBJDUMP=<objdump> -DFILE=<exe> -DALLOWED=<dll,dll,...>
# Fails (and removes the file, so the next build links and checks it again) when the executable
# imports a DLL that is not in ALLOWED and is not an api-ms-win-* forwarder.

cmake_minimum_required(VERSION 3.25)

execute_process(COMMAND ${OBJDUMP} -p ${FILE}
    OUTPUT_VARIABLE dump RESULT_VARIABLE result ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
    file(REMOVE ${FILE})
    message(FATAL_ERROR "${OBJDUMP} -p ${FILE} failed: ${errors}")
endif()

string(TOLOWER "${ALLOWED}" allowed)
string(REPLACE "," ";" allowed "${allowed}")
string(REGEX MATCHALL "DLL Name: [^\r\n]+" lines "${dump}")
set(foreign "")
foreach(line IN LISTS lines)
    string(REGEX REPLACE "^DLL Name: " "" dll "${line}")
    string(STRIP "${dll}" dll)
    string(TOLOWER "${dll}" dll_lower)
    if(NOT dll_lower IN_LIST allowed AND NOT dll_lower MATCHES "^api-ms-win-")
        list(APPEND foreign ${dll})
    endif()
endforeach()

if(foreign)
    file(REMOVE ${FILE})
    list(JOIN foreign ", " foreign_text)
    message(FATAL_ERROR
        "${FILE} imports DLLs that are not part of Windows: ${foreign_text}. "
        "Link them statically (the mingw toolchain files pass -static) or add a system DLL to "
        "SAVER_SYSTEM_DLLS in cmake/SaverWindows.cmake.")
endif()
