# Every file joins a unity batch of its target, so a file-local helper
# (anonymous namespace or static) needs a name no other file of the target
# uses: a clash shows as "redefinition of '{anonymous}::...'" or "... is
# ambiguous". Give the helper a name of its own; a file that truly cannot
# join is listed here and compiles alone, loading the header once more.
set(HV_UNITY_SKIP)
set(HV_UNITY_SKIP_TESTS)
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

# AUTOMOC compiles a target's moc files in a file of their own: one more
# start of the compiler (about 0.2 CPU-seconds) and, for a Q_OBJECT class,
# one more load of the precompiled header. In batches a small file of the
# target's own includes it instead and joins a batch, empty or not. Without
# batches a target whose headers declare no Q_OBJECT class compiles its
# empty moc file without the header.
function(hv_light_moc_file target)
  set_target_properties(${target} PROPERTIES AUTOMOC_EXECUTABLE ${HV_MOC})
  get_target_property(srcs ${target} SOURCES)
  get_target_property(dir ${target} SOURCE_DIR)
  get_target_property(bin ${target} BINARY_DIR)
  set(mocs ${bin}/${target}_autogen/mocs_compilation.cpp)
  get_target_property(unity ${target} UNITY_BUILD)
  if(unity)
    set(own ${bin}/${target}_mocs.cpp)
    file(CONFIGURE OUTPUT ${own} CONTENT "#include \"${mocs}\"\n")
    target_sources(${target} PRIVATE ${own})
    set_source_files_properties(${mocs} TARGET_DIRECTORY ${target} PROPERTIES HEADER_FILE_ONLY ON)
    return()
  endif()
  foreach(src ${srcs})
    if(src MATCHES "\\.h$")
      if(NOT IS_ABSOLUTE ${src})
        set(src ${dir}/${src})
      endif()
      file(STRINGS ${src} hit REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE" LIMIT_COUNT 1)
      if(hit)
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

# A target of more files than one batch takes splits them evenly (43 files:
# 22 and 21, not 32 and 11), each batch about as costly as the others.
function(hv_even_batches target)
  get_target_property(srcs ${target} SOURCES)
  list(FILTER srcs INCLUDE REGEX "\\.cpp$")
  list(LENGTH srcs n)
  set(most ${CMAKE_UNITY_BUILD_BATCH_SIZE})
  if(n GREATER most)
    math(EXPR batches "(${n} + ${most} - 1) / ${most}")
    math(EXPR size "(${n} + ${batches} - 1) / ${batches}")
    set_target_properties(${target} PROPERTIES UNITY_BUILD_BATCH_SIZE ${size})
  endif()
endfunction()
