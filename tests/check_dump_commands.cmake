# kelvora-dump's command line: refused input gives its reason on stderr, exit status 2 and nothing
# on stdout; a settings file naming one key is read over the defaults by both commands; and
# `panchang --days N` prints the days that N single-day calls print.
cmake_policy(VERSION 3.20)
set(dir ${ROOT}/tests/data/dump)
set(failed "")
set(chennai "--lat;13.0827;--lon;80.2707;--zone;Asia/Kolkata")

function(run)
    execute_process(COMMAND ${DUMP} ${ARGN} WORKING_DIRECTORY ${dir}
        OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
    set(out "${out}" PARENT_SCOPE)
    set(err "${err}" PARENT_SCOPE)
    set(status "${status}" PARENT_SCOPE)
endfunction()

# Each case: the arguments (","-separated) and a pattern the message on stderr must match.
set(refused
    "|No command given"
    "horoscope|Unknown command: horoscope"
    "chart|No chart file given"
    "chart,missing.kvra|Could not read .*missing.kvra"
    "chart,north_lahiri.json|Not a chart file north_lahiri.json"
    "chart,delhi.kvra,--colour,red|Unknown option: --colour"
    "chart,delhi.kvra,--settings|No value for --settings"
    "chart,delhi.kvra,--settings,missing.json|Could not read .*missing.json"
    "chart,delhi.kvra,--settings,delhi.kvra|Invalid settings file delhi.kvra"
    "chart,delhi.kvra,--transit,yesterday|Invalid transit moment: yesterday"
    "panchang,--date,2024-08-19,--lat,13.0827,--lon,80.2707|Give one of --zone and --offset"
    "panchang,--date,2024-02-30,--lat,13,--lon,80,--offset,+05:30|Invalid date: 2024-02-30"
    "panchang,--date,2024-08-19,--lat,91,--lon,80,--offset,+05:30|Invalid latitude .*: 91"
    "panchang,--date,2024-08-19,--lat,13,--lon,-180.5,--offset,+05:30|Invalid longitude .*: -180.5"
    "panchang,--date,2024-08-19,--lat,13,--lon,80,--offset,+14:30|Invalid offset .*: \\+14:30"
    "panchang,--date,2024-08-19,--lat,13,--lon,80,--offset,+05:30,--days,0|Invalid days \\(1 to 366\\): 0"
    "panchang,--date,2024-08-19,--lat,13,--lon,80,--offset,+05:30,--days,367|Invalid days \\(1 to 366\\): 367"
    "panchang,--date,2024-08-19,--lat,13,--lon,80,--offset,+05:30,--days,many|Invalid days \\(1 to 366\\): many"
    "panchang,--date,2024-08-19,--lat,13,--lon,80,--zone,Nowhere/City|Unknown time zone: Nowhere/City"
    "panchang,--date,2024-08-19,--lat,13,--lon,80,--zone,Asia/Kolkata,--hours,3|Unknown option: --hours")
foreach(case IN LISTS refused)
    string(REPLACE "|" ";" parts "${case}")
    list(GET parts 0 arguments)
    list(GET parts 1 pattern)
    string(REPLACE "," ";" arguments "${arguments}")
    run(${arguments})
    if(NOT status EQUAL 2 OR NOT out STREQUAL "" OR NOT err MATCHES "^kelvora-dump: ${pattern}")
        list(APPEND failed "[${arguments}]: exit ${status}, stdout ${out}, stderr ${err}")
    endif()
endforeach()

run(--help)
if(NOT status EQUAL 0 OR NOT out MATCHES "^usage: kelvora-dump chart" OR NOT err STREQUAL "")
    list(APPEND failed "--help: exit ${status}, stderr ${err}")
endif()

# One key over the defaults.
file(WRITE ${OUT}/raman.json "{\"ayanamsaType\":\"raman\"}")
run(chart delhi.kvra --settings ${OUT}/raman.json --transit 2025-01-01T06:30:00Z)
if(NOT status EQUAL 0)
    list(APPEND failed "chart with raman.json: exit ${status} ${err}")
else()
    string(JSON ayanamsa GET "${out}" settings ayanamsaType)
    string(JSON chart_type GET "${out}" settings chartType)
    if(NOT ayanamsa STREQUAL "raman" OR NOT chart_type STREQUAL "southIndian")
        list(APPEND failed "chart with raman.json: ayanamsa ${ayanamsa}, chart type ${chart_type}")
    endif()
endif()
run(panchang --date 2024-08-19 ${chennai} --settings ${OUT}/raman.json)
if(NOT status EQUAL 0)
    list(APPEND failed "panchang with raman.json: exit ${status} ${err}")
endif()

# Thirty days in one process, across a month's end, against thirty single days.
run(panchang --date 2024-10-15 ${chennai} --days 30)
set(days "${out}")
string(JSON count ERROR_VARIABLE json_error LENGTH "${days}")
if(NOT status EQUAL 0 OR NOT count EQUAL 30)
    list(APPEND failed "panchang --days 30: exit ${status}, ${count} days ${err}")
else()
    set(index 0)
    foreach(date RANGE 15 44)
        if(date GREATER 31)
            math(EXPR day "${date} - 31")
            set(month 11)
        else()
            set(day ${date})
            set(month 10)
        endif()
        string(LENGTH "${day}" digits)
        if(digits EQUAL 1)
            set(day "0${day}")
        endif()
        run(panchang --date 2024-${month}-${day} ${chennai})
        string(JSON day_of_list GET "${days}" ${index})
        string(JSON keys LENGTH "${out}")
        math(EXPR last "${keys} - 1")
        foreach(k RANGE ${last})
            string(JSON key MEMBER "${out}" ${k})
            string(JSON single GET "${out}" ${key})
            string(JSON shared GET "${day_of_list}" ${key})
            if(NOT single STREQUAL shared)
                list(APPEND failed "panchang --days 30: day ${index} (2024-${month}-${day}) differs in ${key}")
            endif()
        endforeach()
        math(EXPR index "${index} + 1")
    endforeach()
endif()

if(failed)
    list(JOIN failed "\n" report)
    message(FATAL_ERROR "kelvora-dump commands:\n${report}")
endif()
