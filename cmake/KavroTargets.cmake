# Helpers shared by every folder's CMakeLists.
#
# The layering: each folder builds one library, and a library sees the headers of exactly the
# libraries it links. Its own headers are reachable from the build tree's include/<target>/,
# which holds nothing but a link to the folder under its path from the project's root, so that
# `#include "platform/db/Query.h"` compiles only where kavro_platform_db is linked. DEPS are the
# libraries whose headers the folder's own headers include (its users see them too); PRIVATE_DEPS
# those only its sources include. The libraries are recorded in the order they are defined, lower
# layers first, for the layering check (scripts/check-layering.sh, run by ctest).

# kavro_expose_folder(<target>)
# Makes the current folder's headers, and only them, the target's public include path.
function(kavro_expose_folder target)
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set(root ${PROJECT_BINARY_DIR}/include/${target})
  get_filename_component(parent ${root}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${folder} SYMBOLIC)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()

# kavro_record_layer(<target> <folder> <public deps> <private deps> <sources>)
function(kavro_record_layer target folder public private sources)
  string(REPLACE ";" "," public "${public}")
  string(REPLACE ";" "," private "${private}")
  string(REPLACE ";" "," sources "${sources}")
  set_property(GLOBAL APPEND PROPERTY KAVRO_LAYERS "${target}|${folder}|${public}|${private}|${sources}")
endfunction()

# kavro_write_layers(<file>): the recorded libraries, one per line, lower layers first:
# target|folder|public deps|private deps|sources.
function(kavro_write_layers file)
  get_property(layers GLOBAL PROPERTY KAVRO_LAYERS)
  string(REPLACE ";" "\n" text "${layers}")
  file(WRITE ${file} "${text}\n")
endfunction()

# kavro_library(<target> SOURCES ... [SQL <dir>] [DEPS ...] [PRIVATE_DEPS ...])
# One static, position-independent library per folder. SQL names the folder that holds the
# unit's statement texts; they are compiled in as Qt resources under :/<target>/<dir>/.
function(kavro_library target)
  cmake_parse_arguments(ARG "" "SQL" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${target} STATIC ${ARG_SOURCES})
  kavro_expose_folder(${target})
  target_link_libraries(${target} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  kavro_record_layer(${target} ${folder} "${ARG_DEPS}" "${ARG_PRIVATE_DEPS}" "${ARG_SOURCES}")
  if(ARG_SQL)
    file(GLOB_RECURSE sql_files RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} CONFIGURE_DEPENDS
         ${CMAKE_CURRENT_SOURCE_DIR}/${ARG_SQL}/*.sql)
    qt_add_resources(${target} "${target}_sql" PREFIX "/${target}" FILES ${sql_files})
  endif()
endfunction()

# kavro_test(<target> [SANITIZED] [BOTH_ZONES] [FIXTURE name] SOURCES ... DEPS ...)
# A GoogleTest program under ctest; Qt runs offscreen so GUI tests need no display. Every test
# runs in UTC; BOTH_ZONES, for a program that holds a date path, runs each of its tests again in
# America/Sao_Paulo (named <test>/Sao_Paulo), where 1899's local mean time and Brazil's old
# daylight-saving changes show a conversion that does zone arithmetic on a day count. SANITIZED
# builds the program's own code with the address and undefined-behaviour sanitizers: a test that
# keeps an object of a library past its owner then fails at the first read of freed memory.
# FIXTURE names a ctest fixture its tests need (started before them, stopped after).
function(kavro_test target)
  cmake_parse_arguments(ARG "SANITIZED;BOTH_ZONES" "FIXTURE" "SOURCES;DEPS" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE kavro_test_support ${ARG_DEPS})
  if(ARG_SANITIZED)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer
                                             -fno-sanitize-recover=all)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
  target_compile_definitions(${target} PRIVATE KAVRO_BUILD_DIR="${PROJECT_BINARY_DIR}")
  set(properties ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300)
  if(ARG_FIXTURE)
    list(APPEND properties FIXTURES_REQUIRED ${ARG_FIXTURE})
  endif()
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ${properties} ENVIRONMENT_MODIFICATION "TZ=set:UTC")
  if(ARG_BOTH_ZONES)
    gtest_discover_tests(${target}
      DISCOVERY_MODE PRE_TEST
      DISCOVERY_TIMEOUT 60
      TEST_SUFFIX /Sao_Paulo
      PROPERTIES ${properties} ENVIRONMENT_MODIFICATION "TZ=set:America/Sao_Paulo")
  endif()
endfunction()
