# Checks the layers under src/: a folder includes only its own headers and
# those of the folders it is allowed to use, as listed below. Every include
# that breaks the list is printed with its file and line, and the check
# fails if there is one. An include that climbs out of its folder ("../")
# is refused whatever it reaches: it would hide its target from the list.
#
#   cmake -DSOURCES=<src folder> -P verifier_couches.cmake

cmake_minimum_required(VERSION 3.25)

# Who may include whom. A new folder gets its line here; a folder missing
# from this list is itself a fault.
set(PERMIS_systeme "")
set(PERMIS_unicode "")
set(PERMIS_look "")
set(PERMIS_calc unicode)
set(PERMIS_sound systeme)
set(PERMIS_timekeeping systeme unicode look sound)
set(PERMIS_core systeme unicode calc sound timekeeping)
set(PERMIS_tk systeme look)
set(PERMIS_widgets tk look systeme)
# The screen readers' bridge: below app/, on tk/ for the event loop.
set(PERMIS_acces systeme tk)
set(PERMIS_app systeme unicode look calc sound timekeeping core tk widgets acces)

get_filename_component(SOURCES "${SOURCES}" ABSOLUTE)
if(NOT IS_DIRECTORY "${SOURCES}")
  message(FATAL_ERROR "no source folder: '${SOURCES}'")
endif()

set(fautes "")
set(nb_includes 0)
file(GLOB dossiers LIST_DIRECTORIES true RELATIVE "${SOURCES}" "${SOURCES}/*")
foreach(dossier IN LISTS dossiers)
  if(NOT IS_DIRECTORY "${SOURCES}/${dossier}")
    continue()
  endif()
  if(NOT DEFINED PERMIS_${dossier})
    string(APPEND fautes "  src/${dossier}/ has no line in the list of tests/couches/verifier_couches.cmake\n")
    continue()
  endif()
  file(GLOB_RECURSE fichiers "${SOURCES}/${dossier}/*.cpp" "${SOURCES}/${dossier}/*.hpp"
                             "${SOURCES}/${dossier}/*.c" "${SOURCES}/${dossier}/*.h")
  foreach(fichier IN LISTS fichiers)
    file(RELATIVE_PATH nom "${SOURCES}" "${fichier}")
    file(STRINGS "${fichier}" lignes)
    set(numero 0)
    foreach(ligne IN LISTS lignes)
      math(EXPR numero "${numero} + 1")
      if(NOT ligne MATCHES "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]*)[\">]")
        continue()
      endif()
      set(inclus "${CMAKE_MATCH_1}")
      string(STRIP "${ligne}" ligne)
      if(inclus MATCHES "(^|/)\\.\\.(/|$)")
        math(EXPR nb_includes "${nb_includes} + 1")
        string(APPEND fautes "  src/${nom}:${numero}: ${ligne}  (\"..\" in an include: name the folder)\n")
        continue()
      endif()
      if(NOT inclus MATCHES "^([A-Za-z0-9_]+)/")
        continue()
      endif()
      set(cible "${CMAKE_MATCH_1}")
      if(NOT IS_DIRECTORY "${SOURCES}/${cible}")
        continue()  # a system header with a folder, such as <sys/wait.h>
      endif()
      math(EXPR nb_includes "${nb_includes} + 1")
      if(cible STREQUAL dossier OR cible IN_LIST PERMIS_${dossier})
        continue()
      endif()
      string(APPEND fautes "  src/${nom}:${numero}: ${ligne}  (${dossier}/ may include only: ${PERMIS_${dossier}})\n")
    endforeach()
  endforeach()
endforeach()

if(nb_includes EQUAL 0)
  message(FATAL_ERROR "no include of a folder under ${SOURCES}: the check read nothing")
endif()
if(fautes)
  message(FATAL_ERROR "includes against the layers:\n${fautes}")
endif()
message(STATUS "${nb_includes} includes of a folder, each one allowed")
