-- Default print templates of the material issue and return notes and the
-- finished-goods receipt: the header, then the goods of the lines.
SELECT AddDefaultGoodsNoteReport(CAST(t.ModuleNo AS citext), CAST(t.Title AS citext),
    ARRAY['{单号：|Bill No: }[OrderNo]', '{日期：|Date: }[OrderDate]', '{仓库：|Warehouse: }[StoreName]',
          '{部门车间：|Workshop: }[DepartmentName]', '{生产工人：|Worker: }[EmployeeName]'] || t.Received,
    'BaseUnit', '{成本价|Cost Price}', 'CKPrice', '{成本金额|Cost Amount}', 'CKAmount')
FROM (VALUES ('frmSCTakeMaterial', '{领料单|Taken-material Bill}', ARRAY[]::text[]),
             ('frmReturnMaterial', '{退料单|Returned-material Bill}', ARRAY[]::text[]),
             ('frmSCInStoreOrder', '{生产验收入库单|Manufacture Stock-in}',
              ARRAY['{入库：|Received: }[GoodsName] [Quantity] [BaseUnit]'])) AS t(ModuleNo, Title, Received);
