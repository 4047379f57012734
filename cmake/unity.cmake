# Files that do not join a unity batch: each defines a file-local helper
# (anonymous namespace or static) under a name another file of its target
# also uses, which would clash or overload in one batch. A new clash shows
# as "redefinition of '{anonymous}::...'" or "... is ambiguous"; add the
# file here (or give its helper a name of its own).
set(HV_UNITY_SKIP
  platform/db/Connection.cpp
  platform/report/ReportPreview.cpp
  core/DbOperations.cpp
  core/documents/OrderSettlement.cpp
  core/documents/RootOrderBill.cpp
  shell/main/MainMenu.cpp
  stock/warehouse/InitStoreGoods.cpp
  stock/warehouse/StockNote.cpp
  production/manufacturing/MaterialNote.cpp
  records/crm/ClientRecords.cpp
  records/masterdata/SupplierInfo.cpp
  reports/purchasing/PurchaseQueries.cpp
  reports/sales/SalesQueries.cpp
  reports/warehouse/StocktakeQueries.cpp
  reports/warehouse/WarehouseQueries.cpp)
set(HV_UNITY_SKIP_TESTS
  tests/core/test_window_factory.cpp
  tests/core/test_xls_export.cpp
  tests/documents/engine/test_posting_procedures.cpp
  tests/documents/engine/test_select_goods.cpp
  tests/records/labels/test_print_barcode.cpp
  tests/records/masterdata/test_goods_edit.cpp
  tests/records/masterdata/test_goods_sheet.cpp
  tests/shell/main/test_main_startup.cpp)
# Called once every target is known.
function(hv_unity_skip)
  list(TRANSFORM HV_UNITY_SKIP PREPEND ${CMAKE_SOURCE_DIR}/)
  list(TRANSFORM HV_UNITY_SKIP_TESTS PREPEND ${CMAKE_SOURCE_DIR}/)
  set_source_files_properties(${HV_UNITY_SKIP} DIRECTORY ${CMAKE_SOURCE_DIR}
    PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  if(HV_TESTS)
    set_source_files_properties(${HV_UNITY_SKIP_TESTS} DIRECTORY ${CMAKE_SOURCE_DIR}/tests
      PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endif()
endfunction()

# AUTOMOC compiles a target's moc files in one file of their own, which
# would load the precompiled header once more: a small file of the target's
# own includes it instead, so it joins a batch. A target whose headers
# declare no Q_OBJECT class gets an empty moc file, compiled without the
# header in a blink. (A Q_OBJECT added later still compiles, only slower.)
function(hv_light_moc_file target)
  set_target_properties(${target} PROPERTIES AUTOMOC_EXECUTABLE ${HV_MOC})
  get_target_property(srcs ${target} SOURCES)
  get_target_property(dir ${target} SOURCE_DIR)
  get_target_property(bin ${target} BINARY_DIR)
  set(mocs ${bin}/${target}_autogen/mocs_compilation.cpp)
  foreach(src ${srcs})
    if(src MATCHES "\\.h$")
      if(NOT IS_ABSOLUTE ${src})
        set(src ${dir}/${src})
      endif()
      file(STRINGS ${src} hit REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE" LIMIT_COUNT 1)
      if(hit)
        if(HV_UNITY)
          set(own ${bin}/${target}_mocs.cpp)
          file(CONFIGURE OUTPUT ${own} CONTENT "#include \"${mocs}\"\n")
          target_sources(${target} PRIVATE ${own})
          set_source_files_properties(${mocs} TARGET_DIRECTORY ${target} PROPERTIES HEADER_FILE_ONLY ON)
        endif()
        return()
      endif()
    endif()
  endforeach()
  set_source_files_properties(${mocs} TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endfunction()

# moc reads every header a class's header includes, only to expand macros;
# Qt's and the system's headers change nothing it writes for this tree's
# classes and cost nearly all of its time. It runs with the tree's own
# include folders only.
set(HV_MOC ${CMAKE_BINARY_DIR}/moc-own-includes.sh)
file(GENERATE OUTPUT ${HV_MOC}
  CONTENT "#!/bin/sh
for a; do
  shift
  case $a in
    -I\"${CMAKE_SOURCE_DIR}\"|-I\"${CMAKE_SOURCE_DIR}\"/*|-I\"${CMAKE_BINARY_DIR}\"/*) set -- \"$@\" \"$a\" ;;
    -I*) ;;
    *) set -- \"$@\" \"$a\" ;;
  esac
done
exec \"$<TARGET_FILE:Qt6::moc>\" \"$@\"
"
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
