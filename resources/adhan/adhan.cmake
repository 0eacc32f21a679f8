# Built-in adhan recordings: whatever MP3 files are present in this folder go into the
# folder "adhan" beside the executable, in the build tree and when installed.
#   include(resources/adhan/adhan.cmake)
#   noorvia_adhan_recordings(<executable target> <install directory of the executable>)
set(NOORVIA_ADHAN_IDS velmora nabawi quintaro fs-dorvane fs-maghrib-halvec haram-maghrib-2012
    malmo-fajr-2012 sandwar)
set(NOORVIA_ADHAN_SHORT_IDS velmora nabawi fs-dorvane malmo-fajr-2012 sandwar)

function(noorvia_adhan_recordings target install_dir)
  set(folder ${CMAKE_CURRENT_FUNCTION_LIST_DIR})
  file(GLOB recordings CONFIGURE_DEPENDS ${folder}/*.mp3)

  set(missing "")
  foreach(id IN LISTS NOORVIA_ADHAN_IDS)
    if(NOT EXISTS ${folder}/${id}.mp3)
      list(APPEND missing ${id}.mp3)
    endif()
  endforeach()
  foreach(id IN LISTS NOORVIA_ADHAN_SHORT_IDS)
    if(NOT EXISTS ${folder}/${id}-short.mp3)
      list(APPEND missing ${id}-short.mp3)
    endif()
  endforeach()
  if(missing)
    list(JOIN missing ", " missing_text)
    message(STATUS "adhan recordings not present (see resources/adhan/README.md): ${missing_text}")
  endif()

  if(recordings)
    add_custom_command(TARGET ${target} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -E make_directory $<TARGET_FILE_DIR:${target}>/adhan
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${recordings} $<TARGET_FILE_DIR:${target}>/adhan
      VERBATIM)
    install(FILES ${recordings} DESTINATION ${install_dir}/adhan)
  endif()
endfunction()
