# The account-set template scripts in the order they run: sorted by path,
# folders included; inside an area folder its tables.sql first, then its
# functions/, then the rest (stored SQL, modules), so rows find their tables.
function(hv_template_files src out)
  file(GLOB_RECURSE files RELATIVE ${src}/db/template ${src}/db/template/*.sql)
  set(keys "")
  foreach(f ${files})
    string(REGEX REPLACE "(^|/)tables\\.sql$" "\\10tables.sql" k "${f}")
    string(REGEX REPLACE "(^|/)functions/" "\\11functions/" k "${k}")
    list(APPEND keys "${k}|${f}")
  endforeach()
  list(SORT keys)
  set(result "")
  foreach(k ${keys})
    string(REGEX REPLACE "^[^|]*\\|" "" f "${k}")
    list(APPEND result ${src}/db/template/${f})
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()
