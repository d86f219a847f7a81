# The asset manifest lists every packaged file under assets/ by its key ("assets/maps/default_pvp.json").
# It is written at every build, and only touched when the list changed.
set(QUORVANE_ASSET_MANIFEST "${CMAKE_BINARY_DIR}/asset_manifest.json")
add_custom_target(quorvane_asset_manifest ALL
  COMMAND ${CMAKE_COMMAND} -DASSETS_ROOT=${CMAKE_SOURCE_DIR} -DOUTPUT=${QUORVANE_ASSET_MANIFEST}
          -P ${CMAKE_SOURCE_DIR}/cmake/WriteAssetManifest.cmake
  BYPRODUCTS ${QUORVANE_ASSET_MANIFEST}
  COMMENT "Writing the asset manifest")

# Autogen (moc) notices edited headers but not headers added to a target after its first build. When the
# globbed source list changes, drop autogen's stamp so that moc scans the target again.
function(quorvane_autogen_tracks_sources target)
  get_target_property(sources ${target} SOURCES)
  list(JOIN sources "\n" listing)
  set(listFile "${CMAKE_CURRENT_BINARY_DIR}/${target}_sources.txt")
  set(previous "")
  if(EXISTS "${listFile}")
    file(READ "${listFile}" previous)
  endif()
  if(NOT previous STREQUAL listing)
    file(WRITE "${listFile}" "${listing}")
    file(REMOVE "${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp")
  endif()
endfunction()
