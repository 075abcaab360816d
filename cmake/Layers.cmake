# Each library sees only its own layer's folders: its include root holds links to those folders
# of the source tree and nothing else, so an include of another layer's header fails to build.
# Libraries that link it see its folders too, so the layers stack up: core and ports, then
# platform, then ui; only the program (app/) and the tests see the whole tree.
function(dudi_layer_includes target)
  set(root ${CMAKE_BINARY_DIR}/layers/${target})
  cmake_path(SET source NORMALIZE ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/..)
  if(CMAKE_HOST_WIN32)
    # Links need extra rights on a Windows host; there the include check of the tests stands
    # guard alone.
    target_include_directories(${target} PUBLIC ${source})
    return()
  endif()
  file(MAKE_DIRECTORY ${root})
  foreach(folder IN LISTS ARGN)
    file(CREATE_LINK ${source}/${folder} ${root}/${folder} SYMBOLIC)
  endforeach()
  target_include_directories(${target} PUBLIC ${root})
endfunction()
