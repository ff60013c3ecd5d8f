# A room is one library built from every source file under its folder: static, or shared when
# SHARED is among the arguments. SEES names the folders under src/ whose headers it may include
# (its own among them); LINKS the libraries it links.
#
# The walls are real: a room compiles against a folder of its own that holds links to just the
# folders it sees, never against src/ itself, so that a header of a room it may not use is a
# file the compiler cannot find. A relative include would climb over the wall, so the source is
# checked for those at configure time.
function(zv_room name dir)
    cmake_parse_arguments(PARSE_ARGV 2 ROOM "SHARED" "" "SEES;LINKS")
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
    file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.h)
    if(ROOM_SHARED)
        add_library(${name} SHARED ${sources})
    else()
        add_library(${name} STATIC ${sources})
    endif()
    set(view ${CMAKE_BINARY_DIR}/rooms/${name})
    file(REMOVE_RECURSE ${view})
    foreach(seen IN LISTS ROOM_SEES)
        get_filename_component(parent ${view}/${seen} DIRECTORY)
        file(MAKE_DIRECTORY ${parent})
        file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${seen} ${view}/${seen} SYMBOLIC)
    endforeach()
    foreach(file IN LISTS sources headers)
        file(STRINGS ${file} climbing REGEX "^[ \t]*#[ \t]*include[ \t]*\"\\.\\.")
        if(climbing)
            message(FATAL_ERROR "${file}: includes by a relative path out of its folder: ${climbing}")
        endif()
    endforeach()
    target_include_directories(${name} PRIVATE ${view})
    target_link_libraries(${name} PUBLIC ${ROOM_LINKS})
endfunction()

# What builds on the rooms without being one (the program's entry, tests, benchmarks, fuzz
# targets) sees the whole tree.
function(zv_sees_everything name)
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/src)
endfunction()

# A test suite is one GoogleTest program built from every source file under its folder.
function(zv_tests name dir)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
    if(NOT sources)
        return()
    endif()
    add_executable(${name} ${sources} ${CMAKE_CURRENT_SOURCE_DIR}/hermetic/hermetic_env.cpp)
    target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
    zv_sees_everything(${name})
    target_link_libraries(${name} PRIVATE ${ARGN} zv_testsupport GTest::gtest_main GTest::gmock)
    target_compile_definitions(${name} PRIVATE
        ZV_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
        ZV_SHARED_DIR="${CMAKE_SOURCE_DIR}/../shared"
        ZV_BINARY_DIR="${CMAKE_BINARY_DIR}"
        ZV_ZIVUZED_EXE="$<TARGET_FILE:zivuzed>")
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()

# A wall inside a room: no file under dir includes a header under forbidden (both under src/).
function(zv_wall dir forbidden why)
    file(GLOB_RECURSE files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${dir}/*.cpp
                                              ${CMAKE_SOURCE_DIR}/src/${dir}/*.h)
    foreach(file IN LISTS files)
        file(STRINGS ${file} hits REGEX "^[ \t]*#[ \t]*include[ \t]*\"${forbidden}/")
        if(hits)
            message(FATAL_ERROR "${file}: ${why}: ${hits}")
        endif()
    endforeach()
endfunction()
