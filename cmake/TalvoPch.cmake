# Precompiled headers: Qt and the standard library are parsed once per set instead of once per source.
# talvo_precompile(SET core|widgets|tests [SHARED] TARGETS...): each target precompiles the set's header,
# or with SHARED the first target precompiles it and the others, built with the same flags, reuse it.
# Targets with a handful of sources are left out: their header would cost more than it saves.
option(TALVO_PCH "Precompile Qt and standard library headers" ON)

# ccache caches sources compiled against a precompiled header only when told that the header's
# timestamps and predefined macros may be ignored (the header's contents are still hashed), and, when it
# falls back to preprocessing, when GCC names the header in its output.
if(CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache" AND TALVO_PCH)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-fpch-preprocess>)
  endif()
  set(CMAKE_CXX_COMPILER_LAUNCHER
      ${CMAKE_COMMAND} -E env CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
      ${CMAKE_CXX_COMPILER_LAUNCHER})
endif()

function(talvo_precompile set)
  if(NOT TALVO_PCH)
    return()
  endif()
  cmake_parse_arguments(P "SHARED" "" "" ${ARGN})
  set(donor "")
  foreach(target ${P_UNPARSED_ARGUMENTS})
    if(NOT TARGET ${target})
      continue()
    endif()
    if(P_SHARED AND donor)
      target_precompile_headers(${target} REUSE_FROM ${donor})
    else()
      target_precompile_headers(${target} PRIVATE ${CMAKE_SOURCE_DIR}/cmake/pch/${set}.h)
      set(donor ${target})
    endif()
  endforeach()
endfunction()

# The test programs (talvo_add_test) differ in the Qt modules they link, so each precompiles its own
# header; only those with windows and several sources gain from it.
function(talvo_precompile_test_programs)
  get_property(test_programs GLOBAL PROPERTY TALVO_TEST_PROGRAMS)
  foreach(test_program ${test_programs})
    get_target_property(test_libs ${test_program} LINK_LIBRARIES)
    get_target_property(test_sources ${test_program} SOURCES)
    list(LENGTH test_sources test_source_count)
    set(links_windows OFF)
    foreach(lib ${test_libs})
      if(lib IN_LIST TALVO_UNITS OR lib MATCHES "^(talvo_vcl|talvo_report|talvo_dotmatrix|talvo_lang|talvo_hostapp|Qt6::Widgets)$")
        set(links_windows ON)
      endif()
    endforeach()
    if(links_windows AND test_source_count GREATER_EQUAL 4)
      talvo_precompile(tests ${test_program})
    endif()
  endforeach()
endfunction()
