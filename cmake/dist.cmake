# Files of the install tree beside each build's executable: the account-set
# template and registry scripts in Data/, an initial ConfigServer.ini, and the
# empty folders the programs expect.
file(GLOB_RECURSE HV_TEMPLATE_SQL CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/db/template/*.sql)
file(GLOB HV_DEMO_SQL CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/db/demo/*.sql)
list(SORT HV_DEMO_SQL)

set(HV_DIST_OUTPUTS)
foreach(lang CH EN)
  set(out ${HV_DIST}/${lang})
  add_custom_command(OUTPUT ${out}/Data/Norb.sql ${out}/Data/yszt.sql ${out}/account.mis
    COMMAND ${CMAKE_COMMAND} -DOUT=${out} -DLANG=${lang} -DSRC=${CMAKE_SOURCE_DIR}
            -P ${CMAKE_SOURCE_DIR}/cmake/make_dist.cmake
    DEPENDS ${HV_TEMPLATE_SQL} ${HV_DEMO_SQL} ${CMAKE_SOURCE_DIR}/db/account.mis
            ${CMAKE_SOURCE_DIR}/cmake/make_dist.cmake
    COMMENT "Install tree ${lang}")
  list(APPEND HV_DIST_OUTPUTS ${out}/Data/Norb.sql)
endforeach()
add_custom_target(hv_dist_files ALL DEPENDS ${HV_DIST_OUTPUTS})
