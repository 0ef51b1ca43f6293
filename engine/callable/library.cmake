# The callable build libTarvfd64_15.so: the engine's objects linked a second
# time, with the callable adapter on the top floor. Its twelve host services
# are undefined symbols bound when the library is loaded (-z now): a host
# that lacks one cannot load it.
list(GET floor_numbers -1 top_floor)
get_property(top_root GLOBAL PROPERTY TARVO_FLOOR_${top_floor}_ROOT)
add_library(tarvo_callable OBJECT ${TARVO_CALLABLE_BUILD_SOURCES})
target_include_directories(tarvo_callable PRIVATE ${top_root})
target_link_libraries(tarvo_callable PUBLIC tarvo_engine_usage ${lower_floors} PRIVATE tarvo_warnings)

add_library(Tarvfd64_15 SHARED ${floor_objects} $<TARGET_OBJECTS:tarvo_callable>)
target_include_directories(Tarvfd64_15 PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include)
target_link_libraries(Tarvfd64_15 PRIVATE OpenMP::OpenMP_CXX pelka64_9_0 tarvxl64_5 tarvdb64_3 ${CMAKE_DL_LIBS})
target_link_options(Tarvfd64_15 PRIVATE -Wl,-z,now)
set_target_properties(Tarvfd64_15 PROPERTIES BUILD_RPATH "$ORIGIN")
tarvo_export_map(Tarvfd64_15 TARVFD64_15
  HEADERS ${CMAKE_CURRENT_SOURCE_DIR}/include/tarvo.h ${CMAKE_CURRENT_SOURCE_DIR}/include/tarvfd.h
  EXCLUDE DOMEMTAKE GETBLKADDR GETSCALARCLASS GTLINE TARVHEAPSZ TAKE UNDOMEMTAKE WNDPARAM ENDSPROCESS GETPTRNAMES)
