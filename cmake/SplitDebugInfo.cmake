# quarvel_split_debug_info(TARGET): the program's debugging information moves
# into TARGET_FILE.debug beside it after every link, and the program names
# that file in a .gnu_debuglink section, so that gdb still finds it.
#
# With the GNU tools every DWARF section is an image section of the .exe:
# they make up seven eighths of Zelk.exe, and Wine reads an image whose file
# alignment is below the page size section by section when the process starts,
# which costs a start-up about ten milliseconds before any code of ours runs.
function(quarvel_split_debug_info target)
  if(MSVC OR NOT CMAKE_OBJCOPY)
    return()
  endif()
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_OBJCOPY} --only-keep-debug $<TARGET_FILE:${target}> $<TARGET_FILE:${target}>.debug
    COMMAND ${CMAKE_OBJCOPY} --strip-debug --add-gnu-debuglink=$<TARGET_FILE:${target}>.debug
            $<TARGET_FILE:${target}>
    VERBATIM)
endfunction()
