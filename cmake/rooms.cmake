# A room is one library built from every source file under its folder: static, or shared when
# SHARED is among the arguments.
function(zv_room name dir)
    cmake_parse_arguments(PARSE_ARGV 2 ROOM "SHARED" "" "")
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
    if(ROOM_SHARED)
        add_library(${name} SHARED ${sources})
    else()
        add_library(${name} STATIC ${sources})
    endif()
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ROOM_UNPARSED_ARGUMENTS})
endfunction()

# A test suite is one GoogleTest program built from every source file under its folder.
function(zv_tests name dir)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
    if(NOT sources)
        return()
    endif()
    add_executable(${name} ${sources} ${CMAKE_CURRENT_SOURCE_DIR}/hermetic/hermetic_env.cpp)
    target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${name} PRIVATE ${ARGN} zv_testsupport GTest::gtest_main GTest::gmock)
    target_compile_definitions(${name} PRIVATE
        ZV_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
        ZV_SHARED_DIR="${CMAKE_SOURCE_DIR}/../shared"
        ZV_BINARY_DIR="${CMAKE_BINARY_DIR}"
        ZV_ZIVUZED_EXE="$<TARGET_FILE:zivuzed>")
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()
