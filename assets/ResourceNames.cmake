# The files of the resources folder, read from the header that the game and the generator share,
# so that the build knows the generator's output without a list of its own. Sets
#   MAWARIN_RESOURCE_NAMES      every file name the generator writes
#   MAWARIN_DESKTOP_ICON_SIZES  the sizes of the desktop icon, for the icon theme
function(mawarin_read_resource_names header)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${header}")
  file(STRINGS "${header}" name_lines
       REGEX "^ *static constexpr std::string_view k[A-Za-z0-9]+ = \"[A-Za-z0-9]+\\.(png|wav)\";")
  file(STRINGS "${header}" cursor_lines REGEX "^ *static constexpr std::int32_t k[A-Za-z0-9]+Cursor = [0-9]+;")
  file(STRINGS "${header}" icon_line REGEX "^ *static constexpr std::array kDesktopIconSizes = {[0-9, ]+};")
  if(NOT name_lines OR NOT cursor_lines OR NOT icon_line)
    message(FATAL_ERROR "${header}: no names, cursor numbers or desktop icon sizes in the form that "
                        "assets/ResourceNames.cmake reads")
  endif()

  # Sounds as they are; every picture and cursor also at twice the pixels, as Name@2x.png.
  set(names)
  foreach(line IN LISTS name_lines)
    string(REGEX REPLACE ".*\"([A-Za-z0-9]+)\\.(png|wav)\";.*" "\\1;\\2" stem_and_extension "${line}")
    list(GET stem_and_extension 0 stem)
    list(GET stem_and_extension 1 extension)
    list(APPEND names ${stem}.${extension})
    if(extension STREQUAL "png")
      list(APPEND names ${stem}@2x.png)
    endif()
  endforeach()
  foreach(line IN LISTS cursor_lines)
    string(REGEX REPLACE ".* = ([0-9]+);.*" "\\1" number "${line}")
    list(APPEND names Cursor${number}.png Cursor${number}@2x.png)
  endforeach()
  string(REGEX REPLACE ".*{([0-9, ]+)}.*" "\\1" sizes "${icon_line}")
  string(REGEX REPLACE "[, ]+" ";" sizes "${sizes}")
  foreach(size IN LISTS sizes)
    list(APPEND names AppIcon${size}.png)
  endforeach()

  set(MAWARIN_RESOURCE_NAMES ${names} PARENT_SCOPE)
  set(MAWARIN_DESKTOP_ICON_SIZES ${sizes} PARENT_SCOPE)
endfunction()

mawarin_read_resource_names("${PROJECT_SOURCE_DIR}/game/ResourceNames.h")
