# SPDX-License-Identifier: GPL-3.0-or-later
# radioprog_add_test(NAME source.cpp... LIBS lib...)
# One QtTest executable per rule family or window, registered with CTest and run headless,
# labelled with its layer (the folder under tests/), so `ctest -L core` runs one layer.
function(radioprog_add_test name)
    cmake_parse_arguments(T "" "" "LIBS" ${ARGN})
    add_executable(${name} ${T_UNPARSED_ARGUMENTS})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    target_link_libraries(${name} PRIVATE Qt6::Test ${T_LIBS})
    target_compile_definitions(${name} PRIVATE RADIOPROG_BIN_DIR="${RADIOPROG_BIN_DIR}")
    add_test(NAME ${name} COMMAND ${name})
    # Reads keep backups in the user's data folder: tests keep theirs in the build tree. The
    # virtual radios a test starts are listed to that test alone: the port windows of another
    # test running at the same time would open and close them.
    set(environment "QT_QPA_PLATFORM=offscreen" "XDG_DATA_HOME=${CMAKE_BINARY_DIR}/test-data"
        "XDG_RUNTIME_DIR=${CMAKE_BINARY_DIR}/test-run/${name}")
    set(timeout 300)
    if(RADIOPROG_SANITIZE)
        # A test that limits a child's address space needs to know: the sanitizers reserve
        # terabytes of it.
        target_compile_definitions(${name} PRIVATE RADIOPROG_SANITIZED)
        set(timeout 900)
        # The first finding ends the test (and any program it starts) with a failure.
        list(APPEND environment
             "ASAN_OPTIONS=halt_on_error=1:abort_on_error=1:detect_leaks=1:strict_string_checks=1"
             "UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1"
             "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/cmake/lsan.supp")
    endif()
    get_filename_component(layer ${CMAKE_CURRENT_SOURCE_DIR} NAME)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${environment}" TIMEOUT ${timeout}
                         LABELS ${layer})
endfunction()

# radioprog_install_program(target)
# Programs find their settings file and default image in their own folder, so the installed
# tree keeps them together in lib/radioprog/ and puts links to the programs into bin/.
set(RADIOPROG_INSTALL_APPDIR ${CMAKE_INSTALL_LIBDIR}/radioprog)
# The user manual (HTML with its pictures), which Help > User Manual opens.
set(RADIOPROG_INSTALL_MANUALDIR ${CMAKE_INSTALL_DOCDIR}/manual)
function(radioprog_install_program target)
    install(TARGETS ${target} RUNTIME DESTINATION ${RADIOPROG_INSTALL_APPDIR})
    install(CODE "
        file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
        file(CREATE_LINK \"../${RADIOPROG_INSTALL_APPDIR}/${target}\"
             \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${target}\" SYMBOLIC)")
endfunction()
