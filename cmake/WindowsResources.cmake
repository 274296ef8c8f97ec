# The Windows resources of both programs: the icon, made at build time from
# the SVG icon in packaging/ in the sizes Windows shows (16, 24, 32, 48 and
# 256 pixels), the version information and the application manifest.
find_program(ORBEL_RSVG_CONVERT rsvg-convert REQUIRED)
find_program(ORBEL_ICOTOOL icotool REQUIRED)

set(ORBEL_WINDOWS_FOLDER ${PROJECT_BINARY_DIR}/windows)
set(ORBEL_WINDOWS_ICON ${ORBEL_WINDOWS_FOLDER}/orbel.ico)
set(icon_source ${PROJECT_SOURCE_DIR}/packaging/${ORBEL_APP_ID}.svg)
set(icon_images)
foreach(size IN ITEMS 16 24 32 48 256)
    set(png ${ORBEL_WINDOWS_FOLDER}/icon-${size}.png)
    add_custom_command(OUTPUT ${png}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${ORBEL_WINDOWS_FOLDER}
        COMMAND ${ORBEL_RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${icon_source}
        DEPENDS ${icon_source}
        COMMENT "Rendering the ${size} px Windows icon")
    list(APPEND icon_images ${png})
endforeach()
list(POP_BACK icon_images icon_256)
# The 256 px image stays PNG inside the icon, as Windows keeps its large
# images; the smaller ones become bitmaps, which every Windows reads.
add_custom_command(OUTPUT ${ORBEL_WINDOWS_ICON}
    COMMAND ${ORBEL_ICOTOOL} -c -o ${ORBEL_WINDOWS_ICON} ${icon_images} -r ${icon_256}
    DEPENDS ${icon_images} ${icon_256}
    COMMENT "Making the Windows icon")
add_custom_target(orbel_windows_icon DEPENDS ${ORBEL_WINDOWS_ICON})

# Gives `target` (orbel or orbel-utilities) its icon, its version information
# with `description` (UTF-8; `ascii_description` for the manifest) and the
# manifest.
function(orbel_windows_resources target description ascii_description)
    set(ORBEL_PROGRAM ${target})
    set(ORBEL_DESCRIPTION "${description}")
    set(ORBEL_DESCRIPTION_ASCII "${ascii_description}")
    set(ORBEL_MANIFEST ${ORBEL_WINDOWS_FOLDER}/${target}.manifest)
    set(rc ${ORBEL_WINDOWS_FOLDER}/${target}.rc)
    configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/program.manifest.in ${ORBEL_MANIFEST} @ONLY)
    configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/program.rc.in ${rc} @ONLY)
    target_sources(${target} PRIVATE ${rc})
    set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS "${ORBEL_WINDOWS_ICON};${ORBEL_MANIFEST}")
    add_dependencies(${target} orbel_windows_icon)
endfunction()
