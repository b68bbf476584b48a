# Copies the program's folders (as folder-order.txt lists them) from ROOT into PLANT,
# only the files whose names match one of the patterns, so that a check can be run on
# a copy with something planted in it.
function(talvex_copy_folders root plant)
  file(REMOVE_RECURSE "${plant}")
  file(COPY "${root}/folder-order.txt" DESTINATION "${plant}")
  file(STRINGS "${root}/folder-order.txt" folders REGEX "^[a-z]")
  foreach(folder IN LISTS folders)
    set(globs)
    foreach(pattern IN LISTS ARGN)
      list(APPEND globs "${root}/${folder}/${pattern}")
    endforeach()
    file(GLOB files ${globs})
    if(files)
      file(COPY ${files} DESTINATION "${plant}/${folder}")
    endif()
  endforeach()
endfunction()
