# Every folder of the source tree is one library. Its sources are found by
# globbing, so adding a file needs no edit of a build file.

# marlo_library(NAME DIRS dir... [DEPS target...] [EXCLUDE regex])
function(marlo_library name)
  cmake_parse_arguments(ARG "" "EXCLUDE" "DIRS;DEPS" ${ARGN})
  set(sources)
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB found CONFIGURE_DEPENDS
         ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp
         ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.c)
    list(APPEND sources ${found})
  endforeach()
  if(ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${ARG_EXCLUDE}")
  endif()
  if(NOT sources)
    # A folder whose first files are still to come: keep the target so its
    # dependents link.
    set(sources ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# marlo_test(NAME DIR dir DEPS target... [SERIAL] [SERIAL_TESTS filter]): one
# test program per test folder. SERIAL runs its tests alone, for tests that
# judge real-time replies; SERIAL_TESTS runs alone only the tests its gtest
# filter names (CMake 3.22 and later). Properties take one value each: the
# discovery splits a value holding a list into words, and the words after it
# become properties of their own.
function(marlo_test name)
  cmake_parse_arguments(ARG "SERIAL" "DIR;SERIAL_TESTS" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/${ARG_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE
    MARLO_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    MARLO_FIXTURES_DIR="${CMAKE_CURRENT_SOURCE_DIR}/fixtures"
    MARLO_BINARY_DIR="${PROJECT_BINARY_DIR}")
  set(serial "")
  if(ARG_SERIAL)
    set(serial RUN_SERIAL TRUE)
  endif()
  set(filter "")
  if(ARG_SERIAL_TESTS AND CMAKE_VERSION VERSION_GREATER_EQUAL 3.22)
    set(filter TEST_FILTER "-${ARG_SERIAL_TESTS}")
    gtest_discover_tests(${name}
      DISCOVERY_MODE PRE_TEST TEST_FILTER "${ARG_SERIAL_TESTS}"
      PROPERTIES TIMEOUT 120 RUN_SERIAL TRUE ENVIRONMENT SDL_VIDEODRIVER=dummy
                 ENVIRONMENT_MODIFICATION SDL_AUDIODRIVER=set:dummy)
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST ${filter}
    PROPERTIES TIMEOUT 120 ENVIRONMENT SDL_VIDEODRIVER=dummy
               ENVIRONMENT_MODIFICATION SDL_AUDIODRIVER=set:dummy ${serial})
endfunction()
