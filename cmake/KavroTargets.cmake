# Helpers shared by every folder's CMakeLists.

# kavro_library(<target> SOURCES ... [SQL <dir>] [DEPS ...])
# One static, position-independent library per folder. SQL names the folder that holds the
# unit's statement texts; they are compiled in as Qt resources under :/<target>/<dir>/.
function(kavro_library target)
  cmake_parse_arguments(ARG "" "SQL" "SOURCES;DEPS" ${ARGN})
  add_library(${target} STATIC ${ARG_SOURCES})
  target_include_directories(${target} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}
                                               ${PROJECT_SOURCE_DIR}/include)
  target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  if(ARG_SQL)
    file(GLOB_RECURSE sql_files RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} CONFIGURE_DEPENDS
         ${CMAKE_CURRENT_SOURCE_DIR}/${ARG_SQL}/*.sql)
    qt_add_resources(${target} "${target}_sql" PREFIX "/${target}" FILES ${sql_files})
  endif()
endfunction()

# kavro_test(<target> [SANITIZED] SOURCES ... DEPS ...)
# A GoogleTest program under ctest; Qt runs offscreen so GUI tests need no display. SANITIZED
# builds the program's own code with the address and undefined-behaviour sanitizers: a test that
# keeps an object of a library past its owner then fails at the first read of freed memory.
function(kavro_test target)
  cmake_parse_arguments(ARG "SANITIZED" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE kavro_test_support ${ARG_DEPS})
  if(ARG_SANITIZED)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer
                                             -fno-sanitize-recover=all)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
  target_compile_definitions(${target} PRIVATE KAVRO_BUILD_DIR="${PROJECT_BINARY_DIR}")
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300)
endfunction()
