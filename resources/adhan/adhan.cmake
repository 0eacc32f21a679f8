# Built-in adhan recordings: catalogue.json names the recordings that ship; their MP3 files go
# into the folder "adhan" beside the executable, in the build tree and when installed.
#   include(resources/adhan/adhan.cmake)
#   noorvia_adhan_recordings(<executable target> <install directory of the executable>)
set(NOORVIA_ADHAN_CATALOGUE ${CMAKE_CURRENT_LIST_DIR}/catalogue.json)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${NOORVIA_ADHAN_CATALOGUE})

# The files the catalogue ships: each entry's file and, when it has one, its short version's.
function(noorvia_adhan_files out_var)
  file(READ ${NOORVIA_ADHAN_CATALOGUE} catalogue)
  string(JSON count LENGTH "${catalogue}" items)
  set(files "")
  if(count GREATER 0)
    math(EXPR last "${count} - 1")
    foreach(i RANGE ${last})
      string(JSON file GET "${catalogue}" items ${i} file)
      list(APPEND files ${file})
      string(JSON short_file ERROR_VARIABLE no_short GET "${catalogue}" items ${i} short file)
      if(NOT no_short)
        list(APPEND files ${short_file})
      endif()
    endforeach()
  endif()
  set(${out_var} ${files} PARENT_SCOPE)
endfunction()

function(noorvia_adhan_recordings target install_dir)
  noorvia_adhan_files(files)
  set(recordings "")
  foreach(file IN LISTS files)
    set(path ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/${file})
    if(NOT EXISTS ${path})
      message(FATAL_ERROR "catalogue.json ships ${file}, which is not in resources/adhan "
                          "(tools/prepare_adhan.py makes it)")
    endif()
    list(APPEND recordings ${path})
  endforeach()

  # A target of its own, so a re-made recording is copied even when the program is not relinked.
  add_custom_target(${target}-adhan ALL
    COMMAND ${CMAKE_COMMAND} -E make_directory $<TARGET_FILE_DIR:${target}>/adhan
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${recordings} $<TARGET_FILE_DIR:${target}>/adhan
    DEPENDS ${recordings}
    VERBATIM)
  install(FILES ${recordings} DESTINATION ${install_dir}/adhan)
endfunction()

# Re-runs the preparation into a scratch folder and compares it with the committed files.
function(noorvia_adhan_tests)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  add_test(NAME prepare_adhan_recordings
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../../tools/prepare_adhan_test.py)
  set_tests_properties(prepare_adhan_recordings PROPERTIES TIMEOUT 600 LABELS "tools")
endfunction()
