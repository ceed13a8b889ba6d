# Installs the loose files of the game folder: every name of MV_LOOSE_LIST ("\" names, as the build's
# list holds them) from MV_LOOSE_FROM to MV_LOOSE_TO, keeping their folders.
file(STRINGS ${MV_LOOSE_LIST} names)
foreach(name IN LISTS names)
  string(REPLACE "\\" "/" rel "${name}")
  get_filename_component(dir "${rel}" DIRECTORY)
  file(INSTALL "${MV_LOOSE_FROM}/${rel}" DESTINATION "${MV_LOOSE_TO}/${dir}")
endforeach()
