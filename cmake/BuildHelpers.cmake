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

# Precompiled headers. Each kind of target shares one precompiled header, compiled once in a small holder
# target (quorvane_pch_<kind>) that links the libraries of that kind; the targets reuse it. Kinds:
#   headless  the libraries without widgets (Qt Core, Network, WebSockets, Sql, QCoro, JSON, ordered maps)
#   widgets   the Qt Widgets library and the client
#   test      the headless test programs and their support library (adds GoogleTest and Qt HttpServer)
#   test_widgets  the view test programs
# The compiler uses a precompiled header only when every macro defined for it is defined alike for the
# file that uses it (extra macros are fine). A target that links fewer Qt modules than its kind is
# therefore given the QT_<module>_LIB definitions of its kind. Other differences (a -f option, a -D of
# its own that the headers test) make the compiler ignore the precompiled header and read the headers
# as usual; -Winvalid-pch says so.
# Off by default: measured on the Debug build, a file's compile time is mostly spent instantiating the JSON
# and coroutine templates, which a precompiled header does not save, and loading the ~200 MB header
# costs about what parsing the headers did.
option(QUORVANE_PCH "Build with precompiled headers" OFF)
if(QUORVANE_PCH)
  target_compile_options(quorvane_options INTERFACE -Winvalid-pch)
endif()

set(QUORVANE_PCH_HEADLESS
  <algorithm> <array> <cstdint> <functional> <map> <memory> <optional> <string> <string_view>
  <unordered_map> <utility> <variant> <vector>
  <QByteArray> <QObject> <QPointer> <QString> <QVariant>
  <QCoro/QCoroTask> <nlohmann/json.hpp> <tsl/ordered_map.h>)
set(QUORVANE_PCH_WIDGETS ${QUORVANE_PCH_HEADLESS} <QColor> <QPainter> <QTimer> <QWidget>)
set(QUORVANE_PCH_TEST ${QUORVANE_PCH_HEADLESS} <QCoreApplication> <QTemporaryDir> <gtest/gtest.h>)
set(QUORVANE_PCH_TEST_WIDGETS ${QUORVANE_PCH_WIDGETS} <QCoreApplication> <QTemporaryDir> <gtest/gtest.h>)

set(QUORVANE_PCH_LIBS_HEADLESS quorvane_options Qt6::Core Qt6::Network Qt6::WebSockets Qt6::Sql
    QCoro6::Core QCoro6::Network QCoro6::WebSockets nlohmann_json::nlohmann_json tsl::ordered_map)
set(QUORVANE_PCH_LIBS_WIDGETS ${QUORVANE_PCH_LIBS_HEADLESS} Qt6::Gui Qt6::Widgets Qt6::Svg)
set(QUORVANE_PCH_LIBS_TEST ${QUORVANE_PCH_LIBS_HEADLESS} Qt6::HttpServer GTest::gtest GTest::gmock)
set(QUORVANE_PCH_LIBS_TEST_WIDGETS ${QUORVANE_PCH_LIBS_WIDGETS} Qt6::HttpServer GTest::gtest GTest::gmock)

function(quorvane_use_pch target kind)
  if(NOT QUORVANE_PCH)
    return()
  endif()
  string(TOUPPER "${kind}" KIND)
  if(NOT DEFINED QUORVANE_PCH_${KIND})
    message(FATAL_ERROR "quorvane_use_pch: unknown kind '${kind}' for ${target}")
  endif()
  set(holder quorvane_pch_${kind})
  if(NOT TARGET ${holder})
    # The holder is created where the first target of its kind is, so that the libraries it links
    # (found there) are visible.
    set(stub "${CMAKE_BINARY_DIR}/pch/${holder}.cpp")
    if(NOT EXISTS "${stub}")
      file(WRITE "${stub}" "// The precompiled header of its kind is built with this file.\n")
    endif()
    add_library(${holder} OBJECT "${stub}")
    set_target_properties(${holder} PROPERTIES AUTOMOC OFF)
    target_link_libraries(${holder} PRIVATE ${QUORVANE_PCH_LIBS_${KIND}})
    target_precompile_headers(${holder} PRIVATE ${QUORVANE_PCH_${KIND}})
  endif()
  target_precompile_headers(${target} REUSE_FROM ${holder})
  foreach(lib IN LISTS QUORVANE_PCH_LIBS_${KIND})
    if(lib MATCHES "^Qt6::")
      target_compile_definitions(${target} PRIVATE $<TARGET_PROPERTY:${lib},INTERFACE_COMPILE_DEFINITIONS>)
    endif()
  endforeach()
endfunction()
