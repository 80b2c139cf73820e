# cmake -DIN=<header> -DOUT=<staged header> -P stage_header.cmake
# Writes a public header as it is installed: the tree's root-relative includes of the chief
# header and the component layer become the installed <nuvari/…> names.
file(READ "${IN}" text)
string(REPLACE "\"platform/component/" "<nuvari/component/" text "${text}")
string(REGEX REPLACE "<nuvari/component/([A-Za-z0-9_]+\\.h)\"" "<nuvari/component/\\1>" text "${text}")
string(REGEX REPLACE "\"library/(nuvari1[A-Za-z0-9_]*\\.h)\"" "<nuvari/\\1>" text "${text}")
if(text MATCHES "#include \"(library|platform)/")
  message(FATAL_ERROR "${IN}: an include that has no installed name: ${CMAKE_MATCH_0}")
endif()
file(WRITE "${OUT}.new" "${text}")
file(COPY_FILE "${OUT}.new" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.new")
