# rpg_layer_headers(NAME DIR SCOPE): NAME's include folder holds one link, named after DIR's last
# part, to DIR; so a library sees its own headers and those of the libraries it links, and an
# include of a layer it does not link fails to compile. Includes keep their folder ("data/rpg.hpp").
function(rpg_layer_headers name dir scope)
  get_filename_component(folder ${dir} NAME)
  set(root ${CMAKE_BINARY_DIR}/layers/${name})
  file(MAKE_DIRECTORY ${root})
  file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${dir} ${root}/${folder} SYMBOLIC)
  target_include_directories(${name} ${scope} ${root})
endfunction()

# rpg_layer(NAME DIR DEPS...): a static library of every .cpp in DIR that sees only the headers of
# DIR and of DEPS. A folder without sources yet becomes an interface library, so the tree builds
# at every stage.
function(rpg_layer name dir)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  if(sources)
    add_library(${name} STATIC ${sources})
    rpg_layer_headers(${name} ${dir} PUBLIC)
    target_link_libraries(${name} PUBLIC ${ARGN})
  else()
    add_library(${name} INTERFACE)
    rpg_layer_headers(${name} ${dir} INTERFACE)
    target_link_libraries(${name} INTERFACE ${ARGN})
  endif()
endfunction()

# rpg_test_suite(DIR LIB): one GoogleTest executable per tests/DIR, each test a CTest entry.
function(rpg_test_suite dir lib)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${dir}/*.cpp)
  if(sources)
    add_executable(test_${dir} ${sources})
    target_link_libraries(test_${dir} PRIVATE ${lib} rpg_test_support GTest::gtest GTest::gtest_main)
    target_include_directories(test_${dir} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
    gtest_discover_tests(test_${dir} TEST_PREFIX "${dir}." DISCOVERY_TIMEOUT 60
                         PROPERTIES LABELS ${dir})
  endif()
endfunction()

function(rpg_add_subdirs parent)
  file(GLOB children LIST_DIRECTORIES true ${CMAKE_SOURCE_DIR}/${parent}/*)
  if(EXISTS ${CMAKE_SOURCE_DIR}/${parent}/CMakeLists.txt)
    add_subdirectory(${CMAKE_SOURCE_DIR}/${parent})
    return()
  endif()
  foreach(child ${children})
    if(IS_DIRECTORY ${child} AND EXISTS ${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()
