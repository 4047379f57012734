-- Default print templates of the production queries, made from the grid
-- columns of their stored SQL (so after it).
SELECT AddDefaultQueryReport(CAST(m.ModuleNo AS citext), CAST(m.DataNo AS citext), CAST(m.Title AS citext))
FROM (VALUES ('frmQryMaterialAny', 'SQLQryMaterialAny', '物料需求分析'),
             ('frmQrySCMPDetail', 'SqlQrySCMPDetail', '主生产计划单汇总表'),
             ('frmQrySCMPTotal', 'SqlQrySCMPTotal', '主生产计划商品汇总表'),
             ('frmQrySCManuDetail_TT', 'SqlQrySCManuDetail_TT', '加工单明细表'),
             ('frmQrySCManuDetail', 'SqlQrySCManuDetail', '加工单汇总表'),
             ('frmQrySCInStoreGoodsTotal', 'SqlQrySCInStoreGoodsTotal', '商品生产入库汇总表'),
             ('frmQrySCInStoreDepTotal', 'SqlQrySCInStoreDepTotal', '部门生产入库汇总表'),
             ('frmQrySCInStoreDetail', 'SqlSqySCInStoreDetail', '生产验收入库明细表'),
             ('frmQrySCInStoreTotal', 'SqlQrySCInStoreTotal', '生产验收入库汇总表'),
             ('frmQrySCTakeGoodsTotal', 'SqlQrySCTakeGoodsTotal', '商品领料汇总表'),
             ('frmQrySCTakeDepGoodsTotal', 'SqlQrySCTakeDepGoodsTotal', '部门车间领料汇总表'),
             ('frmQryTakeMaterialDetail', 'SQLQryTakeMaterialDetail', '领料单明细表'),
             ('frmQryTakeMateriTotal', 'SQLQryTakeMateriTotal', '领料单汇总表'),
             ('frmQryTakeReMaterialDetail', 'SQLQryTakeReMaterialDetail', '退料单明细表'),
             ('frmQryTakeReMaterialTotal', 'QryTakeReMaterialTotal', '退料单汇总表')) AS m(ModuleNo, DataNo, Title);
