# vornicelle_test: the one way a test is registered with ctest.
#
#   vornicelle_test(NOM <name> COMMAND <command> [<argument>...] [options...])
#       one test, the command run as given;
#   vornicelle_test(GTEST <target> [DISCOVERY_TIMEOUT <s>] [options...])
#       one test per GoogleTest case of <target>, found once it is built
#       ("Suite.Case"; a case that calls GTEST_SKIP is reported skipped).
#
# Options, each set on the test only when given:
#   XVFB [OPTIONS_XVFB <Xvfb option>...]
#       runs the command in an X server of its own (avec_xvfb.sh), with
#       those options for Xvfb (the default screen without them);
#   TIMEOUT <s>, COST <n>, RESOURCE_LOCK <name>, LABELS <label>...,
#   WILL_FAIL
#       the test passes when its command fails (a check shown to catch a fault);
#   SKIP_RETURN_CODE <code>, SKIP_REGULAR_EXPRESSION <regex>,
#   ENVIRONMENT <NAME=value>...
#       ctest's test properties of those names.
#
# Every test runs under LC_ALL=C.UTF-8 (in every Debian libc), whatever the
# locale of the login that runs ctest: xdotool types and wish reads text in
# the locale's encoding, and a login without LANG would give them ASCII. A
# test that wants another locale sets it for the command it concerns.
function(vornicelle_test)
  cmake_parse_arguments(T "XVFB;WILL_FAIL"
    "NOM;GTEST;DISCOVERY_TIMEOUT;TIMEOUT;COST;RESOURCE_LOCK;SKIP_RETURN_CODE;SKIP_REGULAR_EXPRESSION"
    "COMMAND;OPTIONS_XVFB;LABELS;ENVIRONMENT" ${ARGN})
  if(T_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "vornicelle_test: unknown arguments: ${T_UNPARSED_ARGUMENTS}")
  endif()
  if((T_NOM AND T_GTEST) OR (NOT T_NOM AND NOT T_GTEST))
    message(FATAL_ERROR "vornicelle_test: NOM or GTEST, one of them")
  endif()
  if(T_OPTIONS_XVFB AND NOT T_XVFB)
    message(FATAL_ERROR "vornicelle_test(${T_NOM}): OPTIONS_XVFB without XVFB")
  endif()

  set(proprietes)
  foreach(p TIMEOUT COST RESOURCE_LOCK SKIP_RETURN_CODE SKIP_REGULAR_EXPRESSION LABELS ENVIRONMENT)
    if(DEFINED T_${p})
      list(APPEND proprietes ${p})
    endif()
  endforeach()

  if(T_GTEST)
    if(T_COMMAND OR T_XVFB)
      message(FATAL_ERROR "vornicelle_test(GTEST ${T_GTEST}): the cases need neither COMMAND nor XVFB")
    endif()
    set(decouverte)
    if(DEFINED T_DISCOVERY_TIMEOUT)
      set(decouverte DISCOVERY_TIMEOUT ${T_DISCOVERY_TIMEOUT})
    endif()
    # Handed on to every case; a list of more than one value would be cut
    # apart on the way.
    set(par_cas ENVIRONMENT_MODIFICATION LC_ALL=set:C.UTF-8)
    foreach(p ${proprietes})
      list(LENGTH T_${p} n)
      if(n GREATER 1)
        message(FATAL_ERROR "vornicelle_test(GTEST ${T_GTEST}): ${p} of several values")
      endif()
      list(APPEND par_cas ${p} "${T_${p}}")
    endforeach()
    gtest_discover_tests(${T_GTEST} ${decouverte} PROPERTIES ${par_cas})
    return()
  endif()

  if(NOT T_COMMAND)
    message(FATAL_ERROR "vornicelle_test(${T_NOM}): no COMMAND")
  endif()
  set(commande ${T_COMMAND})
  if(T_XVFB)
    if(T_OPTIONS_XVFB)
      set(commande ${VORNICELLE_XVFB} ${T_OPTIONS_XVFB} -- ${T_COMMAND})
    else()
      set(commande ${VORNICELLE_XVFB} ${T_COMMAND})
    endif()
  endif()
  add_test(NAME ${T_NOM} COMMAND ${commande})
  set_tests_properties(${T_NOM} PROPERTIES ENVIRONMENT_MODIFICATION LC_ALL=set:C.UTF-8)
  if(T_WILL_FAIL)
    set_tests_properties(${T_NOM} PROPERTIES WILL_FAIL TRUE)
  endif()
  foreach(p ${proprietes})
    set_tests_properties(${T_NOM} PROPERTIES ${p} "${T_${p}}")
  endforeach()
endfunction()

# vornicelle_tests_par_fichier(<prefix> LIENS <library>... [DEFINITIONS <definition>...])
#     one GoogleTest program per test_*.cpp of the calling folder, named
#     <prefix>_test_<name>, linked to the libraries and gtest_main, with
#     tests/support/ among its include folders and the compile definitions
#     given; each registered with vornicelle_test(GTEST), no X.
function(vornicelle_tests_par_fichier prefixe)
  cmake_parse_arguments(T "" "" "LIENS;DEFINITIONS" ${ARGN})
  if(T_UNPARSED_ARGUMENTS OR NOT T_LIENS)
    message(FATAL_ERROR "vornicelle_tests_par_fichier(${prefixe}): LIENS <library>... [DEFINITIONS <definition>...]")
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/test_*.cpp)
  foreach(source ${sources})
    get_filename_component(nom ${source} NAME_WE)
    set(cible ${prefixe}_${nom})
    add_executable(${cible} ${source})
    target_include_directories(${cible} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
    target_link_libraries(${cible} PRIVATE ${T_LIENS} GTest::gtest_main)
    if(T_DEFINITIONS)
      target_compile_definitions(${cible} PRIVATE ${T_DEFINITIONS})
    endif()
    vornicelle_test(GTEST ${cible} DISCOVERY_TIMEOUT 60)
  endforeach()
endfunction()
