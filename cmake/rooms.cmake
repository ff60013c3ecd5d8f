# A room is one static library built from every source file under its folder.
function(zv_room name dir)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARGN})
endfunction()

# A test suite is one GoogleTest program built from every source file under its folder.
function(zv_tests name dir)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
    if(NOT sources)
        return()
    endif()
    add_executable(${name} ${sources})
    target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${name} PRIVATE ${ARGN} zv_testsupport GTest::gtest_main GTest::gmock)
    target_compile_definitions(${name} PRIVATE
        ZV_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
        ZV_SHARED_DIR="${CMAKE_SOURCE_DIR}/../shared"
        ZV_BINARY_DIR="${CMAKE_BINARY_DIR}"
        ZV_ZIVUZED_EXE="$<TARGET_FILE:zivuzed>")
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()
