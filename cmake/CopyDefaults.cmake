# Copies every file under SRC to DST where DST has no such file yet.
file(GLOB_RECURSE files RELATIVE "${SRC}" "${SRC}/*")
foreach(f IN LISTS files)
  if(NOT EXISTS "${DST}/${f}")
    get_filename_component(dir "${DST}/${f}" DIRECTORY)
    file(MAKE_DIRECTORY "${dir}")
    file(COPY "${SRC}/${f}" DESTINATION "${dir}")
  endif()
endforeach()
# Folders that must exist even when empty.
file(MAKE_DIRECTORY "${DST}/壁纸" "${DST}/User" "${DST}/配置文件/Application")
