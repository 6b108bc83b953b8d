# The icon is one drawing, resources/massspring.svg. rsvg-convert makes from
# it a picture of each size that desktops and software centres ask for; the
# window takes them all from its resources (":/icons/SIZE/massspring.png"),
# and the hicolor theme gets them beside the drawing itself.
find_program(MASSSPRING_RSVG_CONVERT rsvg-convert REQUIRED)
set(MASSSPRING_ICON ${CMAKE_CURRENT_SOURCE_DIR}/resources/massspring.svg)
set(MASSSPRING_ICON_PICTURES)
foreach(Size 16 22 24 32 48 64 128 256)
  set(Folder ${CMAKE_CURRENT_BINARY_DIR}/icons/${Size}x${Size})
  add_custom_command(OUTPUT ${Folder}/massspring.png
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${Folder}
                     COMMAND ${MASSSPRING_RSVG_CONVERT} --width ${Size} --height ${Size}
                             --output ${Folder}/massspring.png ${MASSSPRING_ICON}
                     DEPENDS ${MASSSPRING_ICON} VERBATIM)
  list(APPEND MASSSPRING_ICON_PICTURES ${Folder}/massspring.png)
  install(FILES ${Folder}/massspring.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${Size}x${Size}/apps)
endforeach()
install(FILES ${MASSSPRING_ICON} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
qt_add_resources(massspring icons PREFIX /icons BASE ${CMAKE_CURRENT_BINARY_DIR}/icons FILES ${MASSSPRING_ICON_PICTURES})
