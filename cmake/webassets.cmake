# The web front end of the zivuzed program: the JSON library it builds on, and the page's files
# compiled into the program. Its HTTP server is its own; the tests and the benchmark talk to it
# as clients with cpp-httplib.
find_package(nlohmann_json 3.10 REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(CPPHTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)

set(zv_web_assets_dir ${CMAKE_SOURCE_DIR}/src/app/web/assets)
file(GLOB_RECURSE zv_web_assets CONFIGURE_DEPENDS ${zv_web_assets_dir}/*)
set(zv_web_assets_cpp ${CMAKE_BINARY_DIR}/generated/webassets.cpp)
add_custom_command(
    OUTPUT ${zv_web_assets_cpp}
    COMMAND ${CMAKE_COMMAND} -DASSET_DIR=${zv_web_assets_dir} -DOUTPUT=${zv_web_assets_cpp}
            -P ${CMAKE_SOURCE_DIR}/cmake/embedassets.cmake
    DEPENDS ${zv_web_assets} ${CMAKE_SOURCE_DIR}/cmake/embedassets.cmake
    COMMENT "Embedding the web page's files"
    VERBATIM)
target_sources(zv_app PRIVATE ${zv_web_assets_cpp})
target_link_libraries(zv_app PUBLIC nlohmann_json::nlohmann_json)
