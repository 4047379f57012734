-- The production queries in both catalogues under fixed ModuleIds (this
-- file's ids are 6700 to 6719), each granted under the group of the menu
-- that first offers it: the issue and return notes' lists under the
-- warehouse's material group, the requirement analysis under MRP, the
-- production menu's document reports under its reports, the issue totals
-- under the warehouse statistics, the others under the production
-- statistics.
INSERT INTO XTModule (ModuleId, ModuleNo, ModuleName, IsMain, AutoCode) VALUES
    (6700, 'frmQryMaterialAny', '物料需求分析', 1, '000602'),
    (6701, 'frmQrySCMPDetail', '主生产计划单汇总表', 1, '000603'),
    (6702, 'frmQrySCMPTotal', '主生产计划商品汇总表', 1, '000909'),
    (6703, 'frmQrySCManuDetail_TT', '加工单明细表', 1, '000603'),
    (6704, 'frmQrySCManuDetail', '加工单汇总表', 1, '000603'),
    (6705, 'frmQrySCInStoreGoodsTotal', '商品生产入库汇总表', 1, '000909'),
    (6706, 'frmQrySCInStoreDepTotal', '部门生产入库汇总表', 1, '000909'),
    (6707, 'frmQrySCInStoreDetail', '生产验收入库明细表', 1, '000603'),
    (6708, 'frmQrySCInStoreTotal', '生产验收入库汇总表', 1, '000603'),
    (6709, 'frmQrySCTakeGoodsTotal', '商品领料汇总表', 1, '000903'),
    (6710, 'frmQrySCTakeDepGoodsTotal', '部门车间领料汇总表', 1, '000903'),
    (6711, 'frmQryTakeMaterialDetail', '领料单明细表', 1, '000501'),
    (6712, 'frmQryTakeMateriTotal', '领料单汇总表', 1, '000501'),
    (6713, 'frmQryTakeReMaterialDetail', '退料单明细表', 1, '000501'),
    (6714, 'frmQryTakeReMaterialTotal', '退料单汇总表', 1, '000501');
INSERT INTO XTModuleE (ModuleId, ModuleNo, ModuleName, IsMain, AutoCode)
SELECT m.ModuleId, m.ModuleNo, e.Name, m.IsMain, m.AutoCode
FROM XTModule m
JOIN (VALUES ('frmQryMaterialAny', 'materiel requirement analyse'), ('frmQrySCMPDetail', 'MPS Bill Summary'),
             ('frmQrySCMPTotal', 'Goods MPS summary'), ('frmQrySCManuDetail_TT', 'Manufacture Bill'),
             ('frmQrySCManuDetail', 'Manufacture bill summary'),
             ('frmQrySCInStoreGoodsTotal', 'Goods manufacture In-Stock summary'),
             ('frmQrySCInStoreDepTotal', 'Department manufacture In-Stock summary'),
             ('frmQrySCInStoreDetail', 'Manufacture Stock-in'), ('frmQrySCInStoreTotal', 'Manufacture Stock-in summary'),
             ('frmQrySCTakeGoodsTotal', 'Goods taken material summary'),
             ('frmQrySCTakeDepGoodsTotal', 'Workshop taken material summary'),
             ('frmQryTakeMaterialDetail', 'Taken-material Bill list'),
             ('frmQryTakeMateriTotal', 'Taken-material Bill summary'),
             ('frmQryTakeReMaterialDetail', 'Returned-material Bill list'),
             ('frmQryTakeReMaterialTotal', 'Returned-material Bill summary')) AS e(ModuleNo, Name)
    ON e.ModuleNo = m.ModuleNo;
