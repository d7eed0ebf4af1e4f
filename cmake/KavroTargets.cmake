# Helpers shared by every folder's CMakeLists.
#
# The layering: each folder builds one library, and a library sees the headers of exactly the
# libraries it links. Its own headers are reachable from the build tree's include/<target>/,
# which holds nothing but a link to the folder under its path from the project's root, so that
# `#include "platform/db/Query.h"` compiles only where kavro_platform_db is linked. DEPS are the
# libraries whose headers the folder's own headers include (its users see them too); PRIVATE_DEPS
# those only its sources include. Every target of the build, these libraries and all others, is
# written out in the order it is defined, lower layers first, for the layering check
# (scripts/check-layering.sh, run by ctest).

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

# kavro_layer_folder(<target> <folder>): the folder whose headers are the target's own, when it
# is not the folder its CMakeLists sits in.
function(kavro_layer_folder target folder)
  set_property(TARGET ${target} PROPERTY KAVRO_LAYER_FOLDER ${folder})
endfunction()

# Appends to `out` every target the build defines under `dir`, in the order they are defined:
# the folder's own targets, then its subfolders' in the order they were added.
function(kavro_collect_targets dir out)
  get_property(own DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  set(all ${${out}} ${own})
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    kavro_collect_targets(${sub} all)
  endforeach()
  set(${out} ${all} PARENT_SCOPE)
endfunction()

# Whether `target` is one of the object libraries Qt makes of a target's resources; they hold
# generated code only, and belong to the target that made them.
function(kavro_is_resources target out)
  set(${out} FALSE PARENT_SCOPE)
  if(target MATCHES "_resources_[0-9]+$")
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "OBJECT_LIBRARY")
      set(${out} TRUE PARENT_SCOPE)
    endif()
  endif()
endfunction()

# Keeps the project's own targets of a link list, without generator expressions or Qt's
# resource objects.
function(kavro_plain_deps out)
  set(kept)
  foreach(item IN LISTS ARGN)
    set(resources FALSE)
    if(NOT item MATCHES "^\\$<" AND NOT item MATCHES "::" AND TARGET ${item})
      kavro_is_resources(${item} resources)
    endif()
    if(NOT resources AND NOT item MATCHES "^\\$<" AND NOT item MATCHES "::" AND TARGET ${item})
      list(APPEND kept ${item})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES kept)
  set(${out} ${kept} PARENT_SCOPE)
endfunction()

# kavro_write_layers(<file>): every target the project builds (libraries, the module, the
# payments library, the host database's program and extension, the tools, the tests and the
# benchmarks), one per line, in the order they are defined, lower layers first:
# target|folder|public deps|private deps|sources|kind (layer: a static or header-only library;
# deliverable: a shared library, a loadable module, a program). Public deps are what a library
# passes on to its users; a program or a loadable module passes on nothing. Called once, after
# every folder has been added.
function(kavro_write_layers file)
  kavro_collect_targets(${PROJECT_SOURCE_DIR} targets)
  set(text "")
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    kavro_is_resources(${target} resources)
    if(type STREQUAL "UTILITY" OR resources)
      continue()
    endif()
    get_target_property(folder ${target} KAVRO_LAYER_FOLDER)
    if(NOT folder)
      get_target_property(dir ${target} SOURCE_DIR)
      file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${dir})
    endif()
    get_target_property(interface ${target} INTERFACE_LINK_LIBRARIES)
    set(public)
    if(type MATCHES "^(STATIC|SHARED|INTERFACE|OBJECT)_LIBRARY$" AND interface)
      kavro_plain_deps(public ${interface})
    endif()
    set(private)
    set(sources)
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(linked ${target} LINK_LIBRARIES)
      if(linked)
        kavro_plain_deps(private ${linked})
        list(REMOVE_ITEM private ${public})
      endif()
      get_target_property(sources ${target} SOURCES)
    endif()
    if(type MATCHES "^(STATIC|INTERFACE|OBJECT)_LIBRARY$")
      set(kind layer)
    else()
      set(kind deliverable)
    endif()
    string(JOIN "," public ${public})
    string(JOIN "," private ${private})
    string(JOIN "," sources ${sources})
    string(APPEND text "${target}|${folder}|${public}|${private}|${sources}|${kind}\n")
  endforeach()
  file(WRITE ${file} "${text}")
endfunction()

# kavro_library(<target> SOURCES ... [SQL <dir>] [DEPS ...] [PRIVATE_DEPS ...])
# One static, position-independent library per folder. SQL names the folder that holds the
# unit's statement texts; they are compiled in as Qt resources under :/<target>/<dir>/.
function(kavro_library target)
  cmake_parse_arguments(ARG "" "SQL" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${target} STATIC ${ARG_SOURCES})
  kavro_expose_folder(${target})
  target_link_libraries(${target} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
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
