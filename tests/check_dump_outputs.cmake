# Runs kelvora-dump on the fixture charts and panchang days of tests/data/dump and compares its JSON
# byte for byte with the stored outputs. Regenerate them only for an intended change of a result.
# A chart dump is stored in two parts: <name>.json holds the keys the dump printed first, as they
# were, and <name>.added.json the keys printed after them since (from "ascendant" on), as a map of
# their own; so the earlier keys are still compared with their earlier bytes.
set(dir ${ROOT}/tests/data/dump)
set(transit "--transit,2025-01-01T06:30:00Z")
set(cases
    "delhi.json|chart,delhi.kvra,${transit}"
    "new_york.json|chart,new_york.kvra,${transit}"
    "sydney.json|chart,sydney.kvra,${transit}"
    "reykjavik.json|chart,reykjavik.kvra,${transit}"
    "delhi_north_lahiri.json|chart,delhi.kvra,${transit},--settings,north_lahiri.json"
    "new_york_north_lahiri.json|chart,new_york.kvra,${transit},--settings,north_lahiri.json"
    "horary_delhi.json|chart,horary_delhi.kvra,${transit}"
    "panchang_chennai_2024-08-19.json|panchang,--date,2024-08-19,--lat,13.0827,--lon,80.2707,--zone,Asia/Kolkata"
    "panchang_london_2025-03-29.json|panchang,--date,2025-03-29,--lat,51.5074,--lon,-0.1278,--zone,Europe/London,--settings,panchang_settings.json")
set(first_added_key ",\n  \"ascendant\": ")
set(failed "")
function(compare_output file output)
    set(expected "")
    if(EXISTS ${dir}/${file})
        file(READ ${dir}/${file} expected)
    endif()
    if(NOT result EQUAL 0 OR NOT output STREQUAL expected)
        file(WRITE ${OUT}/${file} "${output}")
        set(failed ${failed} "${file} (exit ${result} ${error}; actual output in ${OUT}/${file})" PARENT_SCOPE)
    endif()
endfunction()
foreach(case IN LISTS cases)
    string(REPLACE "|" ";" parts "${case}")
    list(GET parts 0 expected_file)
    list(GET parts 1 arguments)
    string(REPLACE "," ";" arguments "${arguments}")
    execute_process(COMMAND ${DUMP} ${arguments} WORKING_DIRECTORY ${dir}
        OUTPUT_VARIABLE actual ERROR_VARIABLE error RESULT_VARIABLE result)
    list(GET arguments 0 command)
    if(command STREQUAL "chart")
        string(FIND "${actual}" "${first_added_key}" split)
        if(split EQUAL -1)
            set(split 0)
        endif()
        string(SUBSTRING "${actual}" 0 ${split} earlier)
        math(EXPR later_start "${split} + 2")
        string(SUBSTRING "${actual}" ${later_start} -1 later)
        string(REPLACE ".json" ".added.json" added_file "${expected_file}")
        compare_output(${expected_file} "${earlier}\n}\n")
        compare_output(${added_file} "{\n${later}")
    else()
        compare_output(${expected_file} "${actual}")
    endif()
endforeach()
if(failed)
    message(FATAL_ERROR "kelvora-dump output differs from the stored output: ${failed}")
endif()
