# An optimised build (not Debug, no sanitizer, no fuzzing) is hardened as
# Debian's own packages are: with the flags that dpkg-buildflags adds for its
# hardening features (fortified functions, stack protector, format checks,
# relocations made read-only and bound at start) and as position-independent
# programs. None of them touches the arithmetic: the floating-point options
# stay as they are, and the reference tests check the results bit for bit in
# the hardened build.
option(MASSSPRING_HARDENING "Harden an optimised build with the distribution's flags (dpkg-buildflags)" ON)
if(NOT MASSSPRING_HARDENING OR MASSSPRING_SANITIZE OR MASSSPRING_FUZZ OR CMAKE_BUILD_TYPE STREQUAL "Debug")
  return()
endif()
find_program(MASSSPRING_DPKG_BUILDFLAGS dpkg-buildflags REQUIRED)

# The flags of one kind that hardening adds: those with all its features on
# less those with all off. What is left out (the vendor's -g -O2, its file
# prefix map) is the build type's business.
function(massspring_hardening_flags Kind Result)
  foreach(Features on off)
    set(Switch +all)
    if(Features STREQUAL "off")
      set(Switch -all)
    endif()
    execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=${Switch}
                            ${MASSSPRING_DPKG_BUILDFLAGS} --get ${Kind}
                    OUTPUT_VARIABLE Flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    separate_arguments(Flags_${Features} UNIX_COMMAND "${Flags}")
  endforeach()
  if(Flags_off)
    list(REMOVE_ITEM Flags_on ${Flags_off})
  endif()
  set(${Result} ${Flags_on} PARENT_SCOPE)
endfunction()
massspring_hardening_flags(CPPFLAGS MASSSPRING_HARDENING_CPPFLAGS)
massspring_hardening_flags(CXXFLAGS MASSSPRING_HARDENING_CXXFLAGS)
massspring_hardening_flags(LDFLAGS MASSSPRING_HARDENING_LDFLAGS)
string(REPLACE ";" " " Shown "${MASSSPRING_HARDENING_CPPFLAGS};${MASSSPRING_HARDENING_CXXFLAGS};${MASSSPRING_HARDENING_LDFLAGS}")
message(STATUS "Hardened with ${Shown} -fPIE -pie")
# Position-independent code is the distribution compiler's default, so
# dpkg-buildflags names it only to turn it off; stated here so that the
# programs are PIE whatever the compiler's default.
add_compile_options(${MASSSPRING_HARDENING_CPPFLAGS} ${MASSSPRING_HARDENING_CXXFLAGS} -fPIE)
add_link_options(${MASSSPRING_HARDENING_LDFLAGS} -pie)
