# Fails when a window, list box, edit field or popup (W*, LB*, EF*, PM* files) holds a
# statement or a where/order fragment in a string: their reads are declared queries or
# table-class functions. Tests and test helpers are not checked.
#   cmake -DROOT=<source folder> -P testsupport/WindowSql.cmake
# With -DPLANT=<folder> it checks a copy of the tree made there, with one list box
# holding an order clause planted in it: the check of the copy must name exactly that.
if(PLANT)
  include("${CMAKE_CURRENT_LIST_DIR}/PlantCopy.cmake")
  talvex_copy_folders("${ROOT}" "${PLANT}" "[WLEP]*.h" "[WLEP]*.cpp")
  file(WRITE "${PLANT}/lib/LBplanted.cpp"
       "void LBplanted::load() {\n    // \"where\" in a comment is no statement\n"
       "    rows.searchData(QString(), QStringLiteral(\"order by no\"));\n}\n")
  set(ROOT "${PLANT}")
endif()
# A string that holds a clause word followed by a blank or a bracket or a column compared
# with a bound value, or that opens with a statement word.
set(clause "\"[^\"]*([Ww][Hh][Ee][Rr][Ee]|[Oo][Rr][Dd][Ee][Rr] [Bb][Yy]|[Gg][Rr][Oo][Uu][Pp] [Bb][Yy])[ (]|\"[^\"]*[A-Za-z_] *[<>]?= *[?]")
set(statement "\"([Ss][Ee][Ll][Ee][Cc][Tt]|[Ii][Nn][Ss][Ee][Rr][Tt] [Ii][Nn][Tt][Oo]|[Uu][Pp][Dd][Aa][Tt][Ee]|[Dd][Ee][Ll][Ee][Tt][Ee] [Ff][Rr][Oo][Mm]) ")
file(STRINGS "${ROOT}/folder-order.txt" folders REGEX "^[a-z]")
set(faults 0)
foreach(folder IN LISTS folders)
  file(GLOB files "${ROOT}/${folder}/W*.h" "${ROOT}/${folder}/W*.cpp" "${ROOT}/${folder}/LB*.h"
       "${ROOT}/${folder}/LB*.cpp" "${ROOT}/${folder}/EF*.h" "${ROOT}/${folder}/EF*.cpp"
       "${ROOT}/${folder}/PM*.h" "${ROOT}/${folder}/PM*.cpp")
  foreach(f IN LISTS files)
    file(STRINGS "${f}" lines REGEX "${clause}|${statement}")
    foreach(line IN LISTS lines)
      string(STRIP "${line}" line)
      if(line MATCHES "^//")
        continue()
      endif()
      file(RELATIVE_PATH name "${ROOT}" "${f}")
      message("${name}: ${line}")
      math(EXPR faults "${faults} + 1")
    endforeach()
  endforeach()
endforeach()
if(faults GREATER 0)
  message(FATAL_ERROR "${faults} line(s) of windows and controls hold SQL")
endif()
message("No window or control holds SQL")
