# talvo_add_test(NAME SOURCES file... LIBS lib...)
# One GoogleTest program per folder, registered as one CTest test that runs with the offscreen Qt platform
# and pinned locale settings.
find_package(GTest REQUIRED)

# The environment every test runs in: offscreen Qt, pinned locale and time zone, sanitizer options (leaks
# are checked; tests/lsan.supp lists the one-time allocations of the platform libraries).
set(TALVO_TEST_ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LANG=C.UTF-8;LC_ALL=C.UTF-8;TZ=America/Sao_Paulo;ASAN_OPTIONS=detect_leaks=1:abort_on_error=0;LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0;UBSAN_OPTIONS=print_stacktrace=1;TALVO_SOURCE_DIR=${CMAKE_SOURCE_DIR};TALVO_BINARY_DIR=${CMAKE_BINARY_DIR}")

function(talvo_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    TIMEOUT 600
    ENVIRONMENT "${TALVO_TEST_ENVIRONMENT}")
endfunction()
