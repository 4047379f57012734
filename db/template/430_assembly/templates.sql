-- Default print templates of assembly and dismantling: the header with its
-- product from the window's master row, then the component lines.
SELECT AddDefaultGoodsNoteReport(CAST(t.ModuleNo AS citext), CAST(t.Title AS citext),
    ARRAY['{单号：|Bill No: }[OrderNo]', '{日期：|Date: }[OrderDate]', '{仓库：|Warehouse: }[StoreName]',
          '{商品：|Goods: }[GoodsName]', '{规格：|Model: }[Model]', '{数量：|Quantity: }[Quantity] [BaseUnit]',
          '{业务员：|Salesman: }[EmployeeName]', '{成本价：|Cost Price: }[CKPrice]', '{成本金额：|Cost Amount: }[CKAmount]'],
    'BaseUnit', '{成本价|Cost Price}', 'CKPrice', '{成本金额|Cost Amount}', 'CKAmount')
FROM (VALUES ('frmCKCombine', '{组装单|Assembling Bill}'), ('frmCKDepart', '{拆卸单|Teardown Bill}')) AS t(ModuleNo, Title);
