# Read by cpack before it builds the package. Qt loads its window-system platform plug-ins at
# run time, where dpkg-shlibdeps does not look: platform_plugins names the plug-in file of each
# platform the bar runs on, and the Debian package that holds that file becomes a dependency
# (the platform the bar prefers) or a recommendation (the ones it falls back to).
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()
execute_process(COMMAND "${CPACK_DUDI_PLATFORM_PLUGINS}" OUTPUT_VARIABLE plugins
                ERROR_VARIABLE problem RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "The platform plug-ins cannot be told: ${problem}")
endif()
string(REPLACE "\n" ";" lines "${plugins}")
foreach(line IN LISTS lines)
  if(NOT line MATCHES "^(depends|recommends) (.+)$")
    continue()
  endif()
  set(role ${CMAKE_MATCH_1})
  set(plugin ${CMAKE_MATCH_2})
  execute_process(COMMAND dpkg-query -S "${plugin}" OUTPUT_VARIABLE owner RESULT_VARIABLE failed)
  if(failed OR NOT owner MATCHES "^([^:, ]+)")
    message(FATAL_ERROR "No installed package holds the platform plug-in ${plugin}")
  endif()
  set(package ${CMAKE_MATCH_1})
  execute_process(COMMAND dpkg-query -W "-f=\${Version}" ${package} OUTPUT_VARIABLE version)
  # The upstream version the program was built against: Qt loads plug-ins of that release on.
  string(REGEX MATCH "^([0-9]+:)?[0-9.]+[0-9]" release "${version}")
  list(APPEND dudi_${role} "${package} (>= ${release})")
endforeach()
if(NOT dudi_depends)
  message(FATAL_ERROR "platform_plugins named no platform the bar prefers:\n${plugins}")
endif()
# dpkg-shlibdeps adds the linked libraries' packages to these.
list(JOIN dudi_depends ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
list(JOIN dudi_recommends ", " CPACK_DEBIAN_PACKAGE_RECOMMENDS)
