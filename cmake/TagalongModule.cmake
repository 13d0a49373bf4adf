# tagalong_module(<name> DIR <dir> [DEPS <targets...>])
# One static library per engine or game module, made of every .cpp under its folder, so that a
# module builds (and its tests run) on its own while its neighbours are being worked on.
set(TAGALONG_WARNINGS -Wall -Wextra)
if(TAGALONG_WERROR)
  list(APPEND TAGALONG_WARNINGS -Werror)
  # GCC 12 at -O3 reports -Wrestrict inside std::string for "literal" + std::string (its bug
  # 105651): shown, but not fatal, or every Release build of such a line fails.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
     AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    list(APPEND TAGALONG_WARNINGS -Wno-error=restrict)
  endif()
endif()

function(tagalong_module name)
  cmake_parse_arguments(ARG "" "DIR" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp)
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${ARG_DIR}/*.h)
  if(sources)
    add_library(tagalong_${name} STATIC ${sources} ${headers})
    target_compile_options(tagalong_${name} PRIVATE ${TAGALONG_WARNINGS})
    target_include_directories(tagalong_${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(tagalong_${name} PUBLIC ${ARG_DEPS})
  else()
    add_library(tagalong_${name} INTERFACE)
    target_include_directories(tagalong_${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(tagalong_${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# tagalong_test_suite(<name> DIR <dir> DEPS <targets...> [LABELS <labels...>])
# One GoogleTest executable per folder of tests; every TEST becomes a CTest case. Component types
# register from their modules' Install functions, so plain static linking keeps every one a suite uses.
function(tagalong_test_suite name)
  cmake_parse_arguments(ARG "" "DIR" "DEPS;LABELS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_compile_options(${name} PRIVATE ${TAGALONG_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE TAGALONG_TEST_ASSETS="${TAGALONG_ASSETS_DIR}"
    TAGALONG_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  include(GoogleTest)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS "${ARG_LABELS}")
endfunction()
