# Builds that give the same bytes in any folder and at any time.
#  - No build paths: __FILE__, assertion texts and debug information name files relative to the
#    source or the build folder. (The build folder's map comes last, so it wins for a build folder
#    inside the source tree.)
#  - No link time: MinGW's ld stamps the PE header and the export directory unless told not to.
# Anything else that could tell two builds apart (invented names, file order, times in archives)
# is caught by scripts/check_release.sh, which builds twice in different folders and compares.
add_compile_options("-ffile-prefix-map=${CMAKE_SOURCE_DIR}=." "-ffile-prefix-map=${CMAKE_BINARY_DIR}=.")
if(MINGW)
  add_link_options(-Wl,--no-insert-timestamp)
endif()
