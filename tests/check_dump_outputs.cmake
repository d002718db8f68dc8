# Runs kelvora-dump on the fixture charts and panchang days of tests/data/dump and compares its JSON
# byte for byte with the stored outputs. Regenerate them only for an intended change of a result.
set(dir ${ROOT}/tests/data/dump)
set(transit "--transit,2025-01-01T06:30:00Z")
set(cases
    "delhi.json|chart,delhi.kvra,${transit}"
    "new_york.json|chart,new_york.kvra,${transit}"
    "sydney.json|chart,sydney.kvra,${transit}"
    "reykjavik.json|chart,reykjavik.kvra,${transit}"
    "delhi_north_lahiri.json|chart,delhi.kvra,${transit},--settings,north_lahiri.json"
    "new_york_north_lahiri.json|chart,new_york.kvra,${transit},--settings,north_lahiri.json"
    "panchang_chennai_2024-08-19.json|panchang,--date,2024-08-19,--lat,13.0827,--lon,80.2707,--zone,Asia/Kolkata"
    "panchang_london_2025-03-29.json|panchang,--date,2025-03-29,--lat,51.5074,--lon,-0.1278,--zone,Europe/London,--settings,panchang_settings.json")
set(failed "")
foreach(case IN LISTS cases)
    string(REPLACE "|" ";" parts "${case}")
    list(GET parts 0 expected_file)
    list(GET parts 1 arguments)
    string(REPLACE "," ";" arguments "${arguments}")
    execute_process(COMMAND ${DUMP} ${arguments} WORKING_DIRECTORY ${dir}
        OUTPUT_VARIABLE actual ERROR_VARIABLE error RESULT_VARIABLE result)
    file(READ ${dir}/${expected_file} expected)
    if(NOT result EQUAL 0 OR NOT actual STREQUAL expected)
        file(WRITE ${OUT}/${expected_file} "${actual}")
        list(APPEND failed "${expected_file} (exit ${result} ${error}; actual output in ${OUT}/${expected_file})")
    endif()
endforeach()
if(failed)
    message(FATAL_ERROR "kelvora-dump output differs from the stored output: ${failed}")
endif()
