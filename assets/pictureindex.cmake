# Writes the index of the pictures: each SVG file's logical size (its width and height
# attributes) and a digest of its content, so the program learns a picture's size without
# parsing it and can name its rendered copies on the disk by the art they come from.
#   cmake -DSOURCE_DIR=<assets> -DOUTPUT=<file.cpp> -P pictureindex.cmake
file(GLOB_RECURSE pictures RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*.svg)
list(SORT pictures)
set(entries "")
foreach(picture IN LISTS pictures)
  file(READ ${SOURCE_DIR}/${picture} svg LIMIT 2000)
  if(NOT svg MATCHES "<svg [^>]*width=\"([0-9]+)\"")
    message(FATAL_ERROR "${picture}: no whole-pixel width on its <svg> element")
  endif()
  set(width ${CMAKE_MATCH_1})
  if(NOT svg MATCHES "<svg [^>]*height=\"([0-9]+)\"")
    message(FATAL_ERROR "${picture}: no whole-pixel height on its <svg> element")
  endif()
  set(height ${CMAKE_MATCH_1})
  file(SHA1 ${SOURCE_DIR}/${picture} digest)
  string(SUBSTRING ${digest} 0 16 digest)
  string(APPEND entries "    {\":/art/${picture}\", ${width}, ${height}, 0x${digest}ull},\n")
endforeach()
file(CONFIGURE OUTPUT ${OUTPUT} CONTENT "// Generated from the SVG files of assets/ by assets/pictureindex.cmake.
#include \"ui/art/pictureindex.h\"

const PictureIndex::Entry PictureIndex::entries[] = {
${entries}};
const int PictureIndex::count = int(sizeof entries / sizeof entries[0]);
" @ONLY)
