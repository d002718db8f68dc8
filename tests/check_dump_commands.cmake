# kelvora-dump's command line: refused input gives its reason on stderr, exit status 2 and nothing
# on stdout; a settings file naming one key is read over the defaults by both commands;
# `panchang --days N` prints the days that N single-day calls print; files whose names are not
# UTF-8 are read; a polar day or night is dumped with its sunrise values null; and a zone's offset
# is that of the system's current rules.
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

# Chart files whose date or time cannot be (no 29 February in 2023, no 24th hour).
file(READ ${dir}/delhi.kvra delhi)
string(REPLACE "15/07/1985" "29/02/2023" leap "${delhi}")
file(WRITE ${OUT}/leap_2023.kvra "${leap}")
string(REPLACE "16:00:15" "24:00:00" midnight "${delhi}")
file(WRITE ${OUT}/hour_24.kvra "${midnight}")

# Each case: the arguments (","-separated) and a pattern the message on stderr must match.
set(refused
    "chart,${OUT}/leap_2023.kvra|Not a chart file .*leap_2023.kvra: Invalid chart date or time: 29/02/2023"
    "strings,${OUT}/hour_24.kvra|Not a chart file .*hour_24.kvra: Invalid chart date or time: 15/07/1985 24:00:00"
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
    # An unknown zone is named on the diagnostic output before the refusal.
    if(NOT status EQUAL 2 OR NOT out STREQUAL ""
            OR NOT err MATCHES "^(Time zone \"[^\"]*\" is not in the system's time-zone database\n)?kelvora-dump: ${pattern}")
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

# Names that are not UTF-8 (a Latin-1 "é" byte), for the chart and the settings file alike: the
# shell hands the bytes over as they are.
set(latin1 "${OUT}/latin1")
file(REMOVE_RECURSE ${latin1})
file(MAKE_DIRECTORY ${latin1})
execute_process(COMMAND sh -c "cp \"$1\" \"$(printf 'caf\\351.kvra')\" && cp \"$2\" \"$(printf 'r\\351glages.json')\""
        sh ${dir}/delhi.kvra ${OUT}/raman.json
    WORKING_DIRECTORY ${latin1} RESULT_VARIABLE copied)
execute_process(
    COMMAND sh -c "exec \"$1\" chart \"$(printf 'caf\\351.kvra')\" --settings \"$(printf 'r\\351glages.json')\""
        sh ${DUMP}
    WORKING_DIRECTORY ${latin1} OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
if(NOT copied EQUAL 0 OR NOT status EQUAL 0)
    list(APPEND failed "chart of a Latin-1 file name: copy ${copied}, exit ${status} ${err}")
else()
    string(JSON ayanamsa GET "${out}" settings ayanamsaType)
    if(NOT ayanamsa STREQUAL "raman")
        list(APPEND failed "chart of a Latin-1 file name: the settings file was not read (${ayanamsa})")
    endif()
endif()

# Tromsø in the midnight sun and in the polar night: every table is dumped, the values that need
# the day's sunrise are null, the strengths that need none are numbers.
foreach(chart tromso_june tromso_december)
    run(chart ${chart}.kvra --transit 2025-01-01T06:30:00Z)
    if(NOT status EQUAL 0)
        list(APPEND failed "${chart}: exit ${status} ${err}")
        continue()
    endif()
    set(expected
        "NULL dayDetails sunrise" "NULL dayDetails sunset" "NULL dayDetails nextSunrise" "NULL dayDetails weekday"
        "NULL birth weekday" "NULL shadbala 0" "NULL bhavaBala 11" "NULL shadbalaComponents 6 kaala"
        "NULL shadbalaComponents 6 total" "NULL bhavaBalaComponents 0 lordStrength"
        "NUMBER shadbalaComponents 0 sthana" "NUMBER shadbalaComponents 6 paksha"
        "NUMBER shadbalaComponents 3 natonnata" "NUMBER shadbalaComponents 4 cheshta"
        "NUMBER bhavaBalaComponents 0 dig")
    foreach(case IN LISTS expected)
        separate_arguments(case UNIX_COMMAND "${case}")
        list(POP_FRONT case want)
        string(JSON type ERROR_VARIABLE missing TYPE "${out}" ${case})
        if(missing OR NOT type STREQUAL want)
            list(JOIN case " " path)
            list(APPEND failed "${chart}: ${path} is ${type} ${missing}, not ${want}")
        endif()
    endforeach()
    string(JSON ayanamsa_type TYPE "${out}" dayDetails ayanamsa)
    string(JSON cusps LENGTH "${out}" layers natal cusps)
    string(JSON vimshottari LENGTH "${out}" dasas vimshottari)
    string(JSON ashtakavarga LENGTH "${out}" ashtakavarga)
    if(NOT ayanamsa_type STREQUAL "NUMBER" OR NOT cusps EQUAL 12 OR NOT vimshottari EQUAL 9
            OR NOT ashtakavarga EQUAL 8)
        list(APPEND failed "${chart}: ayanamsa ${ayanamsa_type}, ${cusps} cusps, ${vimshottari} dasas,"
            " ${ashtakavarga} ashtakavarga rows")
    endif()
endforeach()

# The clocks of the system's current zone rules: Mexico City keeps -06:00 all year since 2022.
run(panchang --date 2023-07-15 --lat 19.42847 --lon -99.12766 --zone America/Mexico_City)
if(NOT status EQUAL 0)
    list(APPEND failed "panchang at Mexico City: exit ${status} ${err}")
else()
    string(JSON offset GET "${out}" utcOffsetSeconds)
    if(NOT offset EQUAL -21600)
        list(APPEND failed "panchang at Mexico City on 2023-07-15: utcOffsetSeconds ${offset}, not -21600")
    endif()
endif()

# Output that cannot be written is a failure (/dev/full refuses every write).
execute_process(COMMAND ${DUMP} panchang --date 2024-08-19 ${chennai} --days 3 WORKING_DIRECTORY ${dir}
    OUTPUT_FILE /dev/full ERROR_VARIABLE err RESULT_VARIABLE status)
if(NOT status EQUAL 1 OR NOT err STREQUAL "kelvora-dump: Could not write the output\n")
    list(APPEND failed "panchang into /dev/full: exit ${status}, stderr ${err}")
endif()

if(failed)
    list(JOIN failed "\n" report)
    message(FATAL_ERROR "kelvora-dump commands:\n${report}")
endif()
