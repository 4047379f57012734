cmake_minimum_required(VERSION 3.25)
# Refuses includes against the layers: platform <- core <- areas <- app.
# An area is a folder one level below a subsystem (shell/main,
# documents/engine, ...); it includes platform/, core/ and its own folder,
# never another area's.
set(SUBSYSTEMS shell documents stock production records reports english)

function(hv_unit path out)
  string(REPLACE "/" ";" parts "${path}")
  list(GET parts 0 top)
  list(LENGTH parts n)
  if(top IN_LIST SUBSYSTEMS AND n GREATER 2)
    list(GET parts 1 second)
    set(${out} "${top}/${second}" PARENT_SCOPE)
  else()
    set(${out} "${top}" PARENT_SCOPE)
  endif()
endfunction()

file(GLOB_RECURSE files RELATIVE ${SRC}
  ${SRC}/platform/*.cpp ${SRC}/platform/*.h ${SRC}/core/*.cpp ${SRC}/core/*.h ${SRC}/app/*.cpp ${SRC}/app/*.h
  ${SRC}/shell/*.cpp ${SRC}/shell/*.h ${SRC}/documents/*.cpp ${SRC}/documents/*.h
  ${SRC}/stock/*.cpp ${SRC}/stock/*.h ${SRC}/production/*.cpp ${SRC}/production/*.h ${SRC}/records/*.cpp ${SRC}/records/*.h
  ${SRC}/reports/*.cpp ${SRC}/reports/*.h ${SRC}/english/*.cpp ${SRC}/english/*.h)
set(errors "")
foreach(f ${files})
  hv_unit("${f}" from)
  string(REPLACE "/" ";" fparts "${from}")
  list(GET fparts 0 fromTop)
  file(STRINGS ${SRC}/${f} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+\"")
  foreach(line ${includes})
    string(REGEX REPLACE ".*\"([^\"]+)\".*" "\\1" inc "${line}")
    if(NOT inc MATCHES "/")
      continue()
    endif()
    hv_unit("${inc}" to)
    string(REPLACE "/" ";" tparts "${to}")
    list(GET tparts 0 toTop)
    set(ok FALSE)
    if(toTop STREQUAL "platform")
      set(ok TRUE)
    elseif(toTop STREQUAL "core")
      if(NOT fromTop STREQUAL "platform")
        set(ok TRUE)
      endif()
    elseif(fromTop STREQUAL "app" OR from STREQUAL to)
      set(ok TRUE)
    elseif(NOT toTop IN_LIST SUBSYSTEMS AND NOT toTop STREQUAL "app")
      set(ok TRUE) # generated or third-party headers
    endif()
    if(NOT ok)
      string(APPEND errors "  ${f}: #include \"${inc}\" (${from} -> ${to})\n")
    endif()
  endforeach()
endforeach()
if(errors)
  message(FATAL_ERROR "Includes against the layers (platform <- core <- areas <- app):\n${errors}")
endif()
