# The mechanics and asset packs beside the program: each folder of
# resources/mechanics built into resources/Mechanics/<id>.keltopack with its
# manifest and into its help page (help/en/docs/mechanics/<id>.md), and each
# folder of resources/packs, with the pictures and music
# that tools/draw-pack-art draws for it, into resources/<id>.keltopack.
add_executable(kelto_pack_content ${CMAKE_CURRENT_LIST_DIR}/main.cpp)
target_link_libraries(kelto_pack_content PRIVATE kelto_shells)

set(kelto_mechanic_sources ${PROJECT_SOURCE_DIR}/resources/mechanics)
file(GLOB kelto_mechanic_ids LIST_DIRECTORIES true RELATIVE ${kelto_mechanic_sources}
     CONFIGURE_DEPENDS ${kelto_mechanic_sources}/*)
list(SORT kelto_mechanic_ids)
set(kelto_mechanic_folders)
set(kelto_mechanic_outputs)
set(kelto_mechanic_help ${CMAKE_BINARY_DIR}/resources/help/en/docs/mechanics)
foreach(id ${kelto_mechanic_ids})
  list(APPEND kelto_mechanic_folders ${kelto_mechanic_sources}/${id})
  list(APPEND kelto_mechanic_outputs ${CMAKE_BINARY_DIR}/resources/Mechanics/${id}.keltopack
       ${CMAKE_BINARY_DIR}/resources/Mechanics/${id}.json ${kelto_mechanic_help}/${id}.md)
endforeach()
file(GLOB_RECURSE kelto_mechanic_files CONFIGURE_DEPENDS ${kelto_mechanic_sources}/*)
add_custom_command(OUTPUT ${kelto_mechanic_outputs}
  COMMAND kelto_pack_content mechanics ${CMAKE_BINARY_DIR}/resources/Mechanics ${kelto_mechanic_help}
          ${kelto_mechanic_folders}
  DEPENDS kelto_pack_content ${kelto_mechanic_files}
  COMMENT "Building the mechanics")

set(kelto_pack_sources ${PROJECT_SOURCE_DIR}/resources/packs)
set(kelto_pack_art ${CMAKE_BINARY_DIR}/pack-art)
file(GLOB kelto_pack_ids LIST_DIRECTORIES true RELATIVE ${kelto_pack_sources} CONFIGURE_DEPENDS ${kelto_pack_sources}/*)
list(SORT kelto_pack_ids)
# Debian's python3, which has PIL (tools/install-deps installs python3-pil).
find_program(KELTO_ART_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(NOT KELTO_ART_PYTHON)
  find_program(KELTO_ART_PYTHON python3 REQUIRED)
endif()
add_custom_command(OUTPUT ${kelto_pack_art}/drawn.stamp
  COMMAND ${KELTO_ART_PYTHON} ${PROJECT_SOURCE_DIR}/tools/draw-pack-art ${kelto_pack_art}
  DEPENDS ${PROJECT_SOURCE_DIR}/tools/draw-pack-art
  COMMENT "Drawing the packs' pictures and writing their music")
set(kelto_pack_outputs)
foreach(id ${kelto_pack_ids})
  file(GLOB_RECURSE pack_files CONFIGURE_DEPENDS ${kelto_pack_sources}/${id}/*)
  set(out ${CMAKE_BINARY_DIR}/resources/${id}.keltopack ${CMAKE_BINARY_DIR}/resources/${id}.json)
  add_custom_command(OUTPUT ${out}
    COMMAND kelto_pack_content pack ${CMAKE_BINARY_DIR}/resources ${kelto_pack_sources}/${id} ${kelto_pack_art}/${id}
    DEPENDS kelto_pack_content ${pack_files} ${kelto_pack_art}/drawn.stamp
    COMMENT "Building the pack ${id}")
  list(APPEND kelto_pack_outputs ${out})
endforeach()

add_custom_target(kelto_content ALL DEPENDS ${kelto_mechanic_outputs} ${kelto_pack_outputs})
