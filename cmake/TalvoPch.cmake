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
