# Builds examples/host against the installed module as a host developer would, runs it headless and checks that
# keys in bring counters out: install into a fresh prefix, configure and build the example with
# CMAKE_PREFIX_PATH, run it on the directory (which needs no backend) with --leave; then through a whole pre-made
# workout against the reference backend (host_workout.sh), printing every event the module tells.
#
#   cmake -DBUILD_DIR=... -DSOURCE_DIR=... -DWORK_DIR=... [-DSANITIZE=address,undefined] -P host_package.cmake
#
# With SANITIZE (the module built with KINU_SANITIZE) the example is built with the same sanitizers: an
# instrumented library in an uninstrumented program does not load (the runtime must come first).
foreach(var BUILD_DIR SOURCE_DIR WORK_DIR)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "host_package: ${var} is not set")
    endif()
endforeach()

# A folder of its own for each run, so two runs in one build folder do not install over each other. What a failed
# run left (kept to look into) goes once it is a day old: no run takes that long (its timeout is 10 minutes).
file(GLOB earlier_runs ${WORK_DIR}/run-*)
string(TIMESTAMP now "%s" UTC)
foreach(earlier ${earlier_runs})
    file(TIMESTAMP ${earlier} made "%s" UTC)
    math(EXPR age "${now} - ${made}")
    if(age GREATER 86400)
        file(REMOVE_RECURSE ${earlier})
    endif()
endforeach()
string(RANDOM LENGTH 8 ALPHABET 0123456789abcdef run)
set(WORK_DIR ${WORK_DIR}/run-${run})
file(MAKE_DIRECTORY ${WORK_DIR})
set(prefix ${WORK_DIR}/prefix)
set(example_build ${WORK_DIR}/example)

function(run what)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "host_package: ${what} failed (${result})\n${out}\n${err}")
    endif()
    set(run_output "${out}" PARENT_SCOPE)
    set(run_errors "${err}" PARENT_SCOPE)
endfunction()

run("install" ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})

# Only the module's own public headers are installed, so the example cannot reach an internal one.
file(GLOB_RECURSE headers RELATIVE ${prefix}/include ${prefix}/include/*)
list(SORT headers)
if(NOT headers STREQUAL "kinu/kinu_module.h;kinu/method_channel.h")
    message(FATAL_ERROR "host_package: installed headers are ${headers}")
endif()

set(sanitize_flags)
if(SANITIZE)
    list(APPEND sanitize_flags "-DCMAKE_CXX_FLAGS=-fsanitize=${SANITIZE} -fno-omit-frame-pointer"
        "-DCMAKE_EXE_LINKER_FLAGS=-fsanitize=${SANITIZE}")
endif()
run("configuring examples/host" ${CMAKE_COMMAND} -S ${SOURCE_DIR}/examples/host -B ${example_build} -G Ninja
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_PREFIX_PATH=${prefix} ${sanitize_flags})
run("building examples/host" ${CMAKE_COMMAND} --build ${example_build})

set(keys [=[{"apiKey":"host-key","userId":"host-user","apiBaseUrl":"http://127.0.0.1:9","startingPage":"directory"}]=])
# With a user token minted as the host's server would: the module takes keys that carry one.
file(WRITE ${WORK_DIR}/user-token-secret "a secret of the host's server, 32 bytes or more\n")
execute_process(COMMAND ${example_build}/kinu_host ${keys} --leave --user-token-secret ${WORK_DIR}/user-token-secret
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
if(NOT out MATCHES "user token minted for host-user, valid 900 s\n")
    message(FATAL_ERROR "host_package: no user token was minted:\n${out}\n${err}")
endif()
if(NOT result EQUAL 0)
    message(FATAL_ERROR "host_package: kinu_host exited with ${result}\n${out}\n${err}")
endif()
string(REGEX MATCH "counters ([^\n]*)" counters_line "${out}")
set(counters "${CMAKE_MATCH_1}")
if(NOT out MATCHES "keys accepted\n" OR counters STREQUAL "" OR NOT out MATCHES "\nclosed\n")
    message(FATAL_ERROR "host_package: expected \"keys accepted\", \"counters JSON\" and \"closed\", got:\n${out}\n${err}")
endif()
foreach(counter assessmentsStarted assessmentsSubmitted exercisesViewed workoutsStarted workoutsCompleted)
    string(JSON value ERROR_VARIABLE json_error GET "${counters}" ${counter})
    if(json_error OR NOT value STREQUAL "0")
        message(FATAL_ERROR "host_package: counter ${counter} in ${counters}: ${json_error}${value}")
    endif()
endforeach()
message(STATUS "host_package: ${counters}")

# A whole workout: every "Next" pressed as soon as it shows, so every exercise is skipped; the events in order.
execute_process(COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/host_workout.sh ${BUILD_DIR}/bin/kinu_backend ${example_build}/kinu_host
                        ${WORK_DIR}/workout
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 180)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "host_package: the workout run exited with ${result}\n${out}\n${err}")
endif()
string(REGEX MATCHALL "event [^\n]*" event_lines "${out}")
set(types "")
foreach(line IN LISTS event_lines)
    string(SUBSTRING "${line}" 6 -1 event)
    string(JSON type ERROR_VARIABLE json_error GET "${event}" type)
    string(JSON schema ERROR_VARIABLE json_error GET "${event}" schema)
    string(JSON user ERROR_VARIABLE json_error GET "${event}" userId)
    if(json_error OR NOT schema STREQUAL "1" OR NOT user STREQUAL "host-user")
        message(FATAL_ERROR "host_package: not an event of the module: ${line} ${json_error}")
    endif()
    if(type STREQUAL "screenShown")
        string(JSON path GET "${event}" path)
        set(type "screenShown:${path}")
    elseif(type STREQUAL "exerciseCompleted")
        string(JSON skipped GET "${event}" skipped)
        set(type "exerciseCompleted:${skipped}")
    endif()
    list(APPEND types ${type})
endforeach()
set(expected moduleOpened screenShown:/minis screenShown:/plexo-session-loading screenShown:/plexo-session-overview
    screenShown:/workout-session-screen workoutStarted)
foreach(i RANGE 1 9)
    list(APPEND expected exerciseCompleted:ON)
endforeach()
list(APPEND expected workoutCompleted screenShown:/minis moduleClosing)
if(NOT types STREQUAL expected)
    message(FATAL_ERROR "host_package: the workout's events were\n  ${types}\nnot\n  ${expected}\n${out}\n${err}")
endif()
if(NOT out MATCHES "\"type\":\"moduleClosing\"[^\n]*\ncounters [^\n]*\"workoutsCompleted\":1[^\n]*\nclosed\n")
    message(FATAL_ERROR "host_package: the workout run did not end with moduleClosing, the counters and the close:\n${out}")
endif()
list(LENGTH event_lines event_count)
message(STATUS "host_package: a whole workout in ${event_count} events")
file(REMOVE_RECURSE ${WORK_DIR})
