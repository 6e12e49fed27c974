# SPDX-License-Identifier: GPL-3.0-or-later

# The tests' own code is built for a quick build, not for speed: without optimisation, with
# line tables for backtraces. The code they test keeps the build type's flags.
set(RADIOPROG_TEST_COMPILE_OPTIONS -O0 -g1)

# The headers the tests parse, precompiled once for all the tests of a kind: the Qt Core and
# standard headers for every test, with Qt GUI and the usual widgets for those of windows.
# QtTest's own headers stay out: they read the test's folder from a macro, which differs
# between folders and would make the precompiled header unusable. A precompiled header is
# used only with exactly the macros it was made with, so each is made on a target of its
# own that has no more than every test of its kind.
set(RADIOPROG_STD_HEADERS <algorithm> <array> <cstdint> <functional> <map> <memory>
    <optional> <set> <string> <string_view> <vector>)
set(RADIOPROG_WIDGET_HEADERS <QAction> <QApplication> <QCheckBox> <QComboBox> <QDialog>
    <QGridLayout> <QGroupBox> <QHBoxLayout> <QHeaderView> <QKeyEvent> <QLabel> <QLineEdit>
    <QMenu> <QPushButton> <QRadioButton> <QScrollBar> <QTableWidget> <QTreeWidget>
    <QVBoxLayout> <QWidget>)
if(RADIOPROG_PCH)
    file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/precompiled/empty.cpp CONTENT "")
    foreach(kind test gui_test)
        add_library(radioprog_${kind}_pch OBJECT ${CMAKE_BINARY_DIR}/precompiled/empty.cpp)
        target_compile_options(radioprog_${kind}_pch PRIVATE ${RADIOPROG_TEST_COMPILE_OPTIONS})
        set_target_properties(radioprog_${kind}_pch PROPERTIES AUTOMOC OFF)
    endforeach()
    target_link_libraries(radioprog_test_pch PRIVATE Qt6::Core)
    target_precompile_headers(radioprog_test_pch PRIVATE <QtCore> ${RADIOPROG_STD_HEADERS})
    target_link_libraries(radioprog_gui_test_pch PRIVATE Qt6::Widgets)
    target_precompile_headers(radioprog_gui_test_pch PRIVATE <QtCore> <QtGui>
                              ${RADIOPROG_WIDGET_HEADERS} ${RADIOPROG_STD_HEADERS})
endif()

# radioprog_add_test(NAME source.cpp... [PACED] [OPTIMIZED] LIBS lib...)
# One QtTest executable per rule family or window, registered with CTest and run headless,
# labelled with its layer (the folder under tests/), so `ctest -L core` runs one layer.
# PACED: the test talks to virtual radios at the real baud rate and mostly waits; it starts
# first and takes no core of its own (scripts/test.sh gives ctest the cores to share out).
# OPTIMIZED: the test's own code keeps the build type's flags too. For tests that run the code
# under test through thousands of generated cases: the inline and template code they share with
# it would otherwise be linked in unoptimised, and run several times slower.
function(radioprog_add_test name)
    cmake_parse_arguments(T "PACED;OPTIMIZED" "" "LIBS" ${ARGN})
    add_executable(${name} ${T_UNPARSED_ARGUMENTS})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    target_link_libraries(${name} PRIVATE Qt6::Test ${T_LIBS})
    # Tests share the helpers in tests/support/.
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    if(T_OPTIMIZED)
        # Not the precompiled headers of the other tests either: those are made unoptimised.
    else()
        target_compile_options(${name} PRIVATE ${RADIOPROG_TEST_COMPILE_OPTIONS})
    endif()
    if(RADIOPROG_PCH AND NOT T_OPTIMIZED)
        if("radio_gui" IN_LIST T_LIBS)
            target_precompile_headers(${name} REUSE_FROM radioprog_gui_test_pch)
        else()
            target_precompile_headers(${name} REUSE_FROM radioprog_test_pch)
        endif()
        # moc's file of the target is empty (a test includes its moc output): loading the
        # precompiled header would be all its compile time.
        set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${name}_autogen/mocs_compilation.cpp
                                    PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    endif()
    add_test(NAME ${name} COMMAND ${name})
    # Reads keep backups in the user's data folder: tests keep theirs in the build tree. The
    # virtual radios a test starts are listed to that test alone: the port windows of another
    # test running at the same time would open and close them.
    # The folders a test needs are in its environment (tests/support/test_paths.h), not compiled
    # in: the objects of one clone are then those of another, and the compiler cache serves both.
    set(environment "QT_QPA_PLATFORM=offscreen" "XDG_DATA_HOME=${CMAKE_BINARY_DIR}/test-data"
        "XDG_RUNTIME_DIR=${CMAKE_BINARY_DIR}/test-run/${name}"
        "RADIOPROG_BIN_DIR=${RADIOPROG_BIN_DIR}" "RADIOPROG_BUILD_DIR=${CMAKE_BINARY_DIR}"
        "RADIOPROG_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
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
             # QtTest's own limit for one test function, as long as the test's.
             "QTEST_FUNCTION_TIMEOUT=900000"
             "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/cmake/lsan.supp")
    endif()
    get_filename_component(layer ${CMAKE_CURRENT_SOURCE_DIR} NAME)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${environment}" TIMEOUT ${timeout}
                         LABELS ${layer})
    if(T_PACED)
        # A fresh tree has no test times yet: the cost puts these first. `ctest -LE paced`
        # leaves them out.
        set_tests_properties(${name} PROPERTIES COST 1000)
        set_property(TEST ${name} APPEND PROPERTY LABELS paced)
    else()
        set_tests_properties(${name} PROPERTIES RESOURCE_GROUPS cores:1)
    endif()
endfunction()

# radioprog_install_program(target)
# Programs find their settings file and default image in their own folder, so the installed
# tree keeps them together in lib/radioprog/ and puts links to the programs into bin/.
set(RADIOPROG_INSTALL_APPDIR ${CMAKE_INSTALL_LIBDIR}/radioprog)
# The user manual (HTML with its pictures), which Help > User Manual opens.
set(RADIOPROG_INSTALL_MANUALDIR ${CMAKE_INSTALL_DOCDIR}/manual)
if(WIN32)
    # On Windows everything is in one folder: the programs, their DLLs, the settings file and
    # the default image at the top, the manual in manual\.
    set(RADIOPROG_INSTALL_APPDIR .)
    set(RADIOPROG_INSTALL_MANUALDIR manual)
endif()
function(radioprog_install_program target)
    if(WIN32)
        install(TARGETS ${target} RUNTIME DESTINATION .)
        return()
    endif()
    install(TARGETS ${target} RUNTIME DESTINATION ${RADIOPROG_INSTALL_APPDIR})
    install(CODE "
        file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
        file(CREATE_LINK \"../${RADIOPROG_INSTALL_APPDIR}/${target}\"
             \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${target}\" SYMBOLIC)")
endfunction()
