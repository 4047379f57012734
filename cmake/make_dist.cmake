# Run at build time: lays out one build folder of the install tree.
include(${SRC}/cmake/template_files.cmake)
hv_template_files(${SRC} TEMPLATE)
file(GLOB DEMO ${SRC}/db/demo/*.sql)
list(SORT DEMO)
# The English build's demo books end with their English names.
if(LANG STREQUAL "EN")
  file(GLOB DEMO_EN ${SRC}/db/demo/en/*.sql)
  list(SORT DEMO_EN)
  list(APPEND DEMO ${DEMO_EN})
endif()
foreach(d Data Help Image PDAPrint Temp)
  file(MAKE_DIRECTORY ${OUT}/${d})
endforeach()

# The template is the concatenation of the ordered scripts; its version is
# the hash of that text, so a server-side template database built from other
# scripts is never reused.
set(text "")
# The English build's sets print from English default templates.
if(LANG STREQUAL "EN")
  set(text "SELECT set_config('halvanta.english', 'on', false);\n")
endif()
foreach(f ${TEMPLATE})
  file(READ ${f} part)
  file(RELATIVE_PATH n ${SRC}/db/template ${f})
  string(APPEND text "-- ${n}\n${part}\n")
endforeach()
file(WRITE ${OUT}/Data/Norb.sql "${text}")
set(demo "")
foreach(f ${DEMO})
  file(READ ${f} part)
  string(APPEND demo "${part}\n")
endforeach()
file(WRITE ${OUT}/Data/yszt.sql "${demo}")
configure_file(${SRC}/db/account.mis ${OUT}/account.mis COPYONLY)
configure_file(${SRC}/app/help/${LANG}/index.html ${OUT}/Help/index.html COPYONLY)

# The terminals' default print templates (the English build's print the
# lines by colour and size); an edited one survives rebuilds.
if(LANG STREQUAL "EN")
  file(GLOB PDA ${SRC}/records/mobile/PDAPrint/EN/*.frf)
else()
  file(GLOB PDA ${SRC}/records/mobile/PDAPrint/*.frf)
endif()
foreach(f ${PDA})
  get_filename_component(n ${f} NAME)
  if(NOT EXISTS ${OUT}/PDAPrint/${n})
    configure_file(${f} ${OUT}/PDAPrint/${n} COPYONLY)
  endif()
endforeach()

# A user's ConfigServer.ini survives rebuilds.
if(NOT EXISTS ${OUT}/ConfigServer.ini)
  if(LANG STREQUAL "EN")
    file(WRITE ${OUT}/ConfigServer.ini "[SysSet]\nservername=.\nadm=sa\nadmpsw=\n")
  else()
    file(WRITE ${OUT}/ConfigServer.ini "[服务器配置]\n服务器名=.\n管理员名=sa\n管理员密码=\n")
  endif()
  file(CHMOD ${OUT}/ConfigServer.ini PERMISSIONS OWNER_READ OWNER_WRITE)
endif()

# Upgrade.dat is made from the template at first use; a changed template
# makes it anew.
file(REMOVE ${OUT}/Upgrade.dat)
