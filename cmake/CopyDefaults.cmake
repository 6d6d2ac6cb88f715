# Copies every file under SRC to DST where DST has no such file yet.
file(GLOB_RECURSE files RELATIVE "${SRC}" "${SRC}/*")
foreach(f IN LISTS files)
  if(NOT EXISTS "${DST}/${f}")
    get_filename_component(dir "${DST}/${f}" DIRECTORY)
    file(MAKE_DIRECTORY "${dir}")
    if(f MATCHES "key\\.ini$")
      # The password file is for its owner's eyes only.
      file(COPY "${SRC}/${f}" DESTINATION "${dir}" FILE_PERMISSIONS OWNER_READ OWNER_WRITE)
    else()
      file(COPY "${SRC}/${f}" DESTINATION "${dir}")
    endif()
  endif()
endforeach()
# Folders that must exist even when empty.
file(MAKE_DIRECTORY "${DST}/壁纸" "${DST}/User" "${DST}/配置文件/Application")
