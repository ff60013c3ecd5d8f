# Turns the files of a folder into a C++ source that holds their bytes, so that the program
# serves its page with nothing to find at run time.
#   cmake -DASSET_DIR=... -DOUTPUT=... -P embedassets.cmake
file(GLOB_RECURSE files RELATIVE ${ASSET_DIR} ${ASSET_DIR}/*)
list(SORT files)

set(types_html "text/html; charset=utf-8")
set(types_js "text/javascript; charset=utf-8")
set(types_css "text/css; charset=utf-8")
set(types_svg "image/svg+xml")
set(types_png "image/png")
set(types_ico "image/x-icon")

set(body "")
set(table "")
set(index 0)
foreach(name ${files})
    file(READ ${ASSET_DIR}/${name} hex HEX)
    string(LENGTH "${hex}" hexlen)
    math(EXPR size "${hexlen} / 2")
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
    # Lines of 32 bytes keep the generated file readable by editors and compilers alike.
    string(REGEX REPLACE "((0x[0-9a-f][0-9a-f],){32})" "\\1\n" bytes "${bytes}")
    get_filename_component(ext ${name} LAST_EXT)
    string(SUBSTRING "${ext}" 1 -1 ext)
    set(type "${types_${ext}}")
    if(NOT type)
        set(type "application/octet-stream")
    endif()
    string(APPEND body "const unsigned char kAsset${index}[] = {\n${bytes}0};\n")
    string(APPEND table "    {\"/${name}\", \"${type}\", {reinterpret_cast<const char*>(kAsset${index}), ${size}}},\n")
    math(EXPR index "${index} + 1")
endforeach()

file(WRITE ${OUTPUT}.tmp "// Generated from the page's files at build time; do not edit.
#include \"app/web/assets.h\"

namespace app::web {

namespace {

${body}
const TAsset kAssets[] = {
${table}};

} // namespace

std::span<const TAsset> Assets() {
    return kAssets;
}

} // namespace app::web
")
file(COPY_FILE ${OUTPUT}.tmp ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.tmp)
