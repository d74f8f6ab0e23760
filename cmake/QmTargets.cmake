# Warnings and sanitizers for every target of the project.
add_library(qm_options INTERFACE)
# The core's headers need C++20 in every target that includes them, a host's included.
target_compile_features(qm_options INTERFACE cxx_std_20)
target_compile_options(qm_options INTERFACE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
target_compile_definitions(qm_options INTERFACE GLM_FORCE_SILENT_WARNINGS GLM_ENABLE_EXPERIMENTAL)
if(QM_SANITIZE)
  target_compile_options(qm_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                                               -fno-sanitize-recover=undefined
                                               # g++ 12's maybe-uninitialized analysis misfires on
                                               # the sanitizers' instrumentation (std::regex, std::function)
                                               -Wno-maybe-uninitialized)
  target_link_options(qm_options INTERFACE -fsanitize=address,undefined)
endif()
if(QM_FUZZ)
  # Every library is instrumented for the fuzzer; only the fuzz targets link its driver.
  # clang 14 cannot emit coroutines with the function and vptr checks on ("Cannot represent a
  # difference across sections"); every other undefined-behaviour check stays.
  target_compile_options(qm_options INTERFACE -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                                               -fno-sanitize=function,vptr -fno-sanitize-recover=undefined)
  target_link_options(qm_options INTERFACE -fsanitize=address,undefined)
endif()

# qm_library(<name> SOURCES <files...> DEPS <targets...> [INTO <library>])
# One static library per source folder; headers are included as "folder/Header.hpp" from src/.
# Folders whose classes call one another both ways (the battle's five, the lobby with equipment and
# shop) build INTO the first folder's library: one archive, linked once. <name> stays a target that
# stands for it, so callers link the folder they use.
function(qm_library name)
  cmake_parse_arguments(ARG "" "INTO" "SOURCES;DEPS" ${ARGN})
  if(ARG_INTO)
    if(ARG_SOURCES)
      target_sources(${ARG_INTO} PRIVATE ${ARG_SOURCES})
    endif()
    if(ARG_DEPS)
      target_link_libraries(${ARG_INTO} PUBLIC ${ARG_DEPS})
    endif()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${ARG_INTO})
    return()
  endif()
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC qm_options ${ARG_DEPS})
endfunction()

# qm_test(<name> SOURCES <files...> DEPS <targets...> [LABELS <labels...>])
# Label "walk": whole runs of the player, which scripts/test.sh runs in a release build (minutes
# each under the sanitizers, seconds there).
function(qm_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE qm_options ${ARG_DEPS} qm_test_support GTest::gtest GTest::gmock)
  target_compile_definitions(${name} PRIVATE QM_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  set(props ENVIRONMENT "QM_CONTENT_DIR=${PROJECT_SOURCE_DIR}/content")
  if(ARG_LABELS)
    list(APPEND props LABELS "${ARG_LABELS}")
  endif()
  if("walk" IN_LIST ARG_LABELS)
    # One target builds every walk program (scripts/test.sh builds it in the release tree).
    if(NOT TARGET qm_walk_tests)
      add_custom_target(qm_walk_tests)
    endif()
    add_dependencies(qm_walk_tests ${name})
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
                       WORKING_DIRECTORY ${PROJECT_BINARY_DIR}
                       PROPERTIES ${props})
endfunction()
