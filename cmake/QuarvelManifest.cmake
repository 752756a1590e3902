# quarvel_add_manifest(TARGET): links the Quarvel application manifest
# (Quarvel.manifest beside this file: UTF-8 as the active code page, DPI
# awareness, the supported Windows versions) into the program TARGET as its
# RT_MANIFEST resource 1, the one Windows reads when the program starts.
#
# Without it the ANSI functions speak the system's code page, and every
# string of a language that code page cannot hold (Japanese or Russian on a
# Western system, say) comes out as question marks.
#
# A program with a manifest of its own does not call this: it copies the
# settings it wants from Quarvel.manifest into its own.
set(QUARVEL_MANIFEST_FILE "${CMAKE_CURRENT_LIST_DIR}/Quarvel.manifest" CACHE INTERNAL
    "The Quarvel application manifest")

function(quarvel_add_manifest target)
  if(NOT WIN32)
    return()
  endif()
  set(rc "${CMAKE_CURRENT_BINARY_DIR}/${target}_manifest.rc")
  # 24 is RT_MANIFEST; 1 is the manifest of a program (not of a DLL).
  file(CONFIGURE OUTPUT "${rc}" CONTENT "1 24 \"@QUARVEL_MANIFEST_FILE@\"\n" @ONLY)
  target_sources(${target} PRIVATE "${rc}")
  # The resource is compiled again when the manifest changes.
  set_source_files_properties("${rc}" PROPERTIES OBJECT_DEPENDS "${QUARVEL_MANIFEST_FILE}")
endfunction()
