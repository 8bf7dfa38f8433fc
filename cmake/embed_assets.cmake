# Writes OUT: a C++ table of every file under DIR, so the game needs no data
# directory at run time. Invoked by the build whenever an asset changes.
file(GLOB_RECURSE files RELATIVE ${DIR} ${DIR}/*)
list(SORT files)
set(body "// Generated from assets/ by the build; do not edit.\n#include \"platform/level/assets.h\"\nnamespace jv {\nconst std::vector<EmbeddedFile>& EmbeddedFiles() {\n    static const std::vector<EmbeddedFile> files = {\n")
foreach(f ${files})
  file(READ ${DIR}/${f} content)
  string(APPEND body "        {\"${f}\", R\"jvasset(${content})jvasset\"},\n")
endforeach()
string(APPEND body "    };\n    return files;\n}\n}  // namespace jv\n")
file(WRITE ${OUT}.tmp "${body}")
execute_process(COMMAND ${CMAKE_COMMAND} -E copy_if_different ${OUT}.tmp ${OUT})
