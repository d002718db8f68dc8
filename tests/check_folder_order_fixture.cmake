# The folder-order check run on a small tree: it must fail and name exactly the files that break it.
execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${FIXTURE} -P ${CHECK}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(result EQUAL 0)
    message(FATAL_ERROR "The check passed a tree with climbing includes")
endif()
set(expected
    "low/climbs.h: includes \"high/thing.h\" from a layer not below 'low'"
    "high/sibling.h: includes \"side/part.h\" from a layer not below 'high'"
    "high/uses_view.cpp: engine file includes view header \"low/view/panel.h\""
    "high/gui.cpp: engine file includes GUI module <QtGui/QColor>"
    "low/view/climbing_view.h: includes \"high/view/window.h\" from a layer not below 'low'")
foreach(line IN LISTS expected)
    string(FIND "${output}" "${line}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "Not reported: ${line}\nOutput:\n${output}")
    endif()
endforeach()
string(REGEX MATCHALL "[a-z_/]+\\.(h|cpp): " reported "${output}")
list(LENGTH reported count)
list(LENGTH expected wanted)
if(NOT count EQUAL wanted)
    message(FATAL_ERROR "Expected ${wanted} reports, got ${count}:\n${output}")
endif()
