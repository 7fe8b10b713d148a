# The folders stand in layers; a folder may use the folders below it and never one above.
#
# Included by the build (tests/CMakeLists.txt): zub_add_layer_check() records, for every target
# of a layer folder, the targets of layer folders it links, and registers the CTest case
# "layers", which runs this file as a script over the sources and that record.
#
# Run as a script:
#   cmake -DROOT=<source tree> [-DLINKS=<record file>] -P cmake/ZubLayers.cmake
# prints one line per include or link that runs up a layer and fails when there is any.
# An include is judged by its first path component ("gui/terminal.h", "../gui/terminal.h");
# a file of tests/, bench/ or tools/ belongs to no layer and is not judged.

# Lowest first: the order of the default ZUB_COMPONENTS.
set(ZUB_LAYERS kmf support bezier meshlib cgns cad render scene viewer gui app)

# Links that run up a layer by design, as "<target>><target>". meshlib routes CGNS file names
# to the readers of cgns/, which are built on the mesh library: the two link each other (see
# meshlib/CMakeLists.txt).
set(ZUB_LAYER_LINKS_ALLOWED "meshlib>zub_cgns")

set(zub_layer_sources_regex "\\.(h|hpp|c|cc|cpp|inc|def)$")

function(zub_layer_index name out)
  list(FIND ZUB_LAYERS "${name}" index)
  set(${out} ${index} PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE)
  # The project's policies (IN_LIST; lists keep their empty lines, which count for the line
  # numbers).
  cmake_policy(VERSION 3.25)
  if(NOT ROOT)
    message(FATAL_ERROR "usage: cmake -DROOT=<source tree> [-DLINKS=<record file>] -P ZubLayers.cmake")
  endif()
  set(faults 0)
  foreach(layer IN LISTS ZUB_LAYERS)
    zub_layer_index(${layer} here)
    file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${ROOT}" "${ROOT}/${layer}/*")
    list(FILTER files INCLUDE REGEX "${zub_layer_sources_regex}")
    list(SORT files)
    foreach(file IN LISTS files)
      file(STRINGS "${ROOT}/${file}" lines REGEX "^[ \t]*#[ \t]*include")
      foreach(line IN LISTS lines)
        if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*[<\"]((\\.\\./)*([A-Za-z0-9_]+)/[^>\"]*)")
          continue()
        endif()
        set(target "${CMAKE_MATCH_1}")
        zub_layer_index("${CMAKE_MATCH_3}" there)
        if(there GREATER here)
          # The line number for the report: where the include line stands in the file.
          file(STRINGS "${ROOT}/${file}" all)
          list(FIND all "${line}" at)
          math(EXPR at "${at} + 1")
          message("${file}:${at}: includes ${target}, of ${CMAKE_MATCH_3}/, a layer above ${layer}/")
          math(EXPR faults "${faults} + 1")
        endif()
      endforeach()
    endforeach()
  endforeach()
  if(LINKS)
    file(STRINGS "${LINKS}" records)
    foreach(record IN LISTS records)
      # "<target> <its layer> <linked target> <its layer>"
      string(REPLACE " " ";" fields "${record}")
      list(GET fields 0 from)
      list(GET fields 1 from_layer)
      list(GET fields 2 to)
      list(GET fields 3 to_layer)
      zub_layer_index(${from_layer} here)
      zub_layer_index(${to_layer} there)
      if(there GREATER here AND NOT "${from}>${to}" IN_LIST ZUB_LAYER_LINKS_ALLOWED)
        message("target ${from} (${from_layer}/) links ${to}, of ${to_layer}/, a layer above")
        math(EXPR faults "${faults} + 1")
      endif()
    endforeach()
  endif()
  if(faults GREATER 0)
    message(FATAL_ERROR "${faults} include(s) or link(s) run up a layer; the layers, lowest first: "
                        "${ZUB_LAYERS}")
  endif()
  return()
endif()

# The record of links: one line per (target, linked target) pair, both of layer folders.
function(zub_add_layer_check)
  get_property(folders DIRECTORY "${PROJECT_SOURCE_DIR}" PROPERTY SUBDIRECTORIES)
  set(records "")
  foreach(folder IN LISTS folders)
    file(RELATIVE_PATH layer "${PROJECT_SOURCE_DIR}" "${folder}")
    if(NOT layer IN_LIST ZUB_LAYERS)
      continue()
    endif()
    get_property(targets DIRECTORY "${folder}" PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
      get_target_property(type ${target} TYPE)
      if(type STREQUAL "UTILITY")
        continue()
      endif()
      get_target_property(links ${target} LINK_LIBRARIES)
      if(NOT links)
        continue()
      endif()
      foreach(link IN LISTS links)
        if(NOT TARGET "${link}")
          continue()
        endif()
        get_target_property(imported ${link} IMPORTED)
        if(imported)
          continue()
        endif()
        get_target_property(dir ${link} SOURCE_DIR)
        file(RELATIVE_PATH to_layer "${PROJECT_SOURCE_DIR}" "${dir}")
        if(to_layer IN_LIST ZUB_LAYERS)
          string(APPEND records "${target} ${layer} ${link} ${to_layer}\n")
        endif()
      endforeach()
    endforeach()
  endforeach()
  set(record_file "${PROJECT_BINARY_DIR}/layer_links.txt")
  file(WRITE "${record_file}" "${records}")
  add_test(NAME layers COMMAND ${CMAKE_COMMAND} -DROOT=${PROJECT_SOURCE_DIR} -DLINKS=${record_file}
                               -P ${CMAKE_CURRENT_FUNCTION_LIST_FILE})
endfunction()
