# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when a source file, build file or script of the tree lacks the licence identifier in its
# first lines. Run as: cmake -DSOURCE_DIR=<tree> -P check_licence_headers.cmake
set(identifier "SPDX-License-Identifier: GPL-3.0-or-later")
file(GLOB_RECURSE candidates LIST_DIRECTORIES false
     "${SOURCE_DIR}/src/*" "${SOURCE_DIR}/tests/*" "${SOURCE_DIR}/tools/*"
     "${SOURCE_DIR}/bench/*" "${SOURCE_DIR}/fuzz/*" "${SOURCE_DIR}/scripts/*"
     "${SOURCE_DIR}/docs/*" "${SOURCE_DIR}/cmake/*" "${SOURCE_DIR}/resources/*" "${SOURCE_DIR}/CMakeLists.txt"
     "${SOURCE_DIR}/.ci/run")
set(missing "")
set(checked 0)
foreach(path IN LISTS candidates)
    if(NOT path MATCHES "(\\.(cpp|h|sh|py|cmake)|/CMakeLists\\.txt|/\\.ci/run)$")
        continue()
    endif()
    math(EXPR checked "${checked} + 1")
    file(READ "${path}" head LIMIT 300)
    string(FIND "${head}" "${identifier}" at)
    if(at EQUAL -1)
        file(RELATIVE_PATH shown "${SOURCE_DIR}" "${path}")
        list(APPEND missing "${shown}")
    endif()
endforeach()
if(missing)
    list(JOIN missing "\n  " shown)
    message(FATAL_ERROR "without \"${identifier}\" near the top:\n  ${shown}")
endif()
message(STATUS "${checked} files carry the licence identifier")
