# The asset manifest lists every packaged file under assets/ by its key ("assets/maps/default_pvp.json").
# It is written at every build, and only touched when the list changed.
set(QUORVANE_ASSET_MANIFEST "${CMAKE_BINARY_DIR}/asset_manifest.json")
add_custom_target(quorvane_asset_manifest ALL
  COMMAND ${CMAKE_COMMAND} -DASSETS_ROOT=${CMAKE_SOURCE_DIR} -DOUTPUT=${QUORVANE_ASSET_MANIFEST}
          -P ${CMAKE_SOURCE_DIR}/cmake/WriteAssetManifest.cmake
  BYPRODUCTS ${QUORVANE_ASSET_MANIFEST}
  COMMENT "Writing the asset manifest")
