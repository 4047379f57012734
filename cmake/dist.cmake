# Files of the install tree beside each build's executable: the account-set
# template and registry scripts in Data/, an initial ConfigServer.ini, the
# short manual in Help/, the pictures in Image/ and the empty folders the
# programs expect.
file(GLOB_RECURSE HV_TEMPLATE_SQL CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/db/template/*.sql)
file(GLOB_RECURSE HV_UPGRADE_SQL CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/db/upgrade/*.sql)
file(GLOB_RECURSE HV_DEMO_SQL CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/db/demo/*.sql)
file(GLOB_RECURSE HV_PDA_FRF CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/records/mobile/PDAPrint/*.frf)
list(SORT HV_DEMO_SQL)

set(HV_DIST_OUTPUTS)
foreach(lang CH EN)
  set(out ${HV_DIST}/${lang})
  add_custom_command(OUTPUT ${out}/Data/Norb.sql ${out}/Data/yszt.sql ${out}/account.mis ${out}/Help/index.html
    COMMAND ${CMAKE_COMMAND} -DOUT=${out} -DLANG=${lang} -DSRC=${CMAKE_SOURCE_DIR}
            -P ${CMAKE_SOURCE_DIR}/cmake/make_dist.cmake
    DEPENDS ${HV_TEMPLATE_SQL} ${HV_UPGRADE_SQL} ${HV_DEMO_SQL} ${HV_PDA_FRF} ${CMAKE_SOURCE_DIR}/db/account.mis
            ${CMAKE_SOURCE_DIR}/app/help/${lang}/index.html
            ${CMAKE_SOURCE_DIR}/cmake/make_dist.cmake
    COMMENT "Install tree ${lang}")
  list(APPEND HV_DIST_OUTPUTS ${out}/Data/Norb.sql)
endforeach()

# The pictures of the Image folders, drawn by a small program of the build
# from the tile frames' table.
add_executable(hv_imagegen ${CMAKE_SOURCE_DIR}/app/ImageGen.cpp ${CMAKE_SOURCE_DIR}/shell/main/FrameTable.cpp)
target_include_directories(hv_imagegen PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(hv_imagegen PRIVATE Qt6::Gui)
set_target_properties(hv_imagegen PROPERTIES AUTOMOC OFF)
# The build's own tools compile with the libraries' precompiled header (and
# so as the libraries are): without it each parses Qt's headers anew, which
# costs more than the optimiser spends on their few lines.
target_precompile_headers(hv_imagegen REUSE_FROM halvanta_platform)
set(HV_IMAGE_STAMP ${HV_DIST}/CH/Image/.drawn)
add_custom_command(OUTPUT ${HV_IMAGE_STAMP}
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen $<TARGET_FILE:hv_imagegen>
          CH ${HV_DIST}/CH/Image EN ${HV_DIST}/EN/Image
  COMMAND ${CMAKE_COMMAND} -E touch ${HV_IMAGE_STAMP}
  DEPENDS hv_imagegen
  COMMENT "Drawing the Image folders")
list(APPEND HV_DIST_OUTPUTS ${HV_IMAGE_STAMP})

# The barcode catalogue Data/sysgoods.mdb of each build folder: an SQLite
# file made from its script.
add_executable(hv_sqlitegen ${CMAKE_SOURCE_DIR}/app/SqliteGen.cpp)
target_link_libraries(hv_sqlitegen PRIVATE Qt6::Sql)
set_target_properties(hv_sqlitegen PROPERTIES AUTOMOC OFF)
target_precompile_headers(hv_sqlitegen REUSE_FROM halvanta_platform)
set(HV_CATALOGUE_SQL ${CMAKE_SOURCE_DIR}/db/catalogue/sysgoods.sql)
add_custom_command(OUTPUT ${HV_DIST}/CH/Data/sysgoods.mdb ${HV_DIST}/EN/Data/sysgoods.mdb
  COMMAND ${CMAKE_COMMAND} -E make_directory ${HV_DIST}/CH/Data ${HV_DIST}/EN/Data
  COMMAND hv_sqlitegen ${HV_CATALOGUE_SQL} ${HV_DIST}/CH/Data/sysgoods.mdb ${HV_DIST}/EN/Data/sysgoods.mdb
  DEPENDS hv_sqlitegen ${HV_CATALOGUE_SQL}
  COMMENT "Building the barcode catalogue")
list(APPEND HV_DIST_OUTPUTS ${HV_DIST}/CH/Data/sysgoods.mdb)

# The look-ups a system rebuild loads again, Data/Norb.MDB: SQLite as well.
set(HV_NORB_SQL ${CMAKE_SOURCE_DIR}/db/catalogue/norb.sql)
add_custom_command(OUTPUT ${HV_DIST}/CH/Data/Norb.MDB ${HV_DIST}/EN/Data/Norb.MDB
  COMMAND ${CMAKE_COMMAND} -E make_directory ${HV_DIST}/CH/Data ${HV_DIST}/EN/Data
  COMMAND hv_sqlitegen ${HV_NORB_SQL} ${HV_DIST}/CH/Data/Norb.MDB ${HV_DIST}/EN/Data/Norb.MDB
  DEPENDS hv_sqlitegen ${HV_NORB_SQL}
  COMMENT "Building the look-up file Norb.MDB")
list(APPEND HV_DIST_OUTPUTS ${HV_DIST}/CH/Data/Norb.MDB)
add_custom_target(hv_dist_files ALL DEPENDS ${HV_DIST_OUTPUTS})
