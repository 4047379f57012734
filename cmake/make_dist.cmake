# Run at build time: lays out one build folder of the install tree.
include(${SRC}/cmake/template_files.cmake)
hv_template_files(${SRC} TEMPLATE)

# A template script names an upgrade script of db/upgrade as @upgrade:NAME@;
# it stands there as a dollar-quoted text. Inside the script a line
# "-- include: FILE" stands for the template script FILE of db/template,
# after statements that drop what FILE makes again, so that an older set
# takes the release's: its views (in the reverse order, so a view another
# file's view reads refuses the upgrade rather than vanish), every function
# of the names it defines, its types, with the functions of other files
# that take one of them (the script brings their files back after it).
# Nothing but views and functions refers to these functions and types.
function(hv_expand_upgrade_scripts var)
  set(text "${${var}}")
  string(REGEX MATCHALL "@upgrade:[^@]+@" marks "${text}")
  foreach(mark ${marks})
    string(REGEX REPLACE "^@upgrade:(.*)@$" "\\1" name "${mark}")
    file(READ ${SRC}/db/upgrade/${name} script)
    string(REGEX MATCHALL "-- include: [^\n]+" includes "${script}")
    foreach(inc ${includes})
      string(REGEX REPLACE "^-- include: " "" f "${inc}")
      file(READ ${SRC}/db/template/${f} body)
      set(drops "")
      foreach(kind VIEW FUNCTION TYPE)
        string(REGEX MATCHALL "\nCREATE ${kind} [A-Za-z0-9_]+" made "\n${body}")
        set(names "")
        foreach(m ${made})
          string(REGEX REPLACE "^\nCREATE ${kind} " "" n "${m}")
          string(TOLOWER "${n}" n)
          list(PREPEND names "${n}")
        endforeach()
        if(names STREQUAL "")
          continue()
        endif()
        list(REMOVE_DUPLICATES names)
        if(kind STREQUAL "FUNCTION")
          list(JOIN names "', '" quoted)
          string(APPEND drops "DO $hv_drop$ DECLARE f regprocedure; BEGIN FOR f IN SELECT oid::regprocedure FROM pg_proc "
                              "WHERE pronamespace = 'public'::regnamespace AND proname IN ('${quoted}') LOOP "
                              "EXECUTE 'DROP FUNCTION ' || f; END LOOP; END $hv_drop$;\n")
        else()
          if(kind STREQUAL "TYPE")
            list(JOIN names "', '" quoted)
            string(APPEND drops "DO $hv_drop$ DECLARE f regprocedure; BEGIN FOR f IN SELECT DISTINCT d.objid::regprocedure "
                                "FROM pg_depend d JOIN pg_type t ON d.refobjid IN (t.oid, t.typarray) "
                                "WHERE d.classid = 'pg_proc'::regclass AND d.refclassid = 'pg_type'::regclass "
                                "AND t.typnamespace = 'public'::regnamespace AND t.typname IN ('${quoted}') LOOP "
                                "EXECUTE 'DROP FUNCTION ' || f; END LOOP; END $hv_drop$;\n")
          endif()
          list(JOIN names ", " joined)
          string(APPEND drops "DROP ${kind} IF EXISTS ${joined};\n")
        endif()
      endforeach()
      string(REPLACE "${inc}\n" "-- ${f}\n${drops}${body}\n" script "${script}")
    endforeach()
    if(script MATCHES "\\$hv_upgrade\\$")
      message(FATAL_ERROR "${name} holds the quote $hv_upgrade$")
    endif()
    string(REPLACE "${mark}" "$hv_upgrade$${script}$hv_upgrade$" text "${text}")
  endforeach()
  set(${var} "${text}" PARENT_SCOPE)
endfunction()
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
  hv_expand_upgrade_scripts(part)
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
