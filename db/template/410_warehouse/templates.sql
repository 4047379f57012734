-- Default print templates of the warehouse's notes: the header from the
-- window's master row (the partner on a row of its own), then the goods of
-- the lines, in their base unit.
SELECT AddDefaultGoodsNoteReport(CAST(t.ModuleNo AS citext), CAST(t.Title AS citext), t.Head, 'BaseUnit',
                                 t.PriceCaption, t.Price, t.AmountCaption, t.Amount, t.Partner)
FROM (VALUES
    ('frmInitStoreGoods', '{初始化库存商品录入单|Input Beginning Stock}',
     ARRAY['{单号：|Bill No: }[OrderNo]', '{日期：|Date: }[OrderDate]', '{仓库：|Warehouse: }[StoreName]',
           '{部门：|Department: }[DepartmentName]', '{业务员：|Salesman: }[EmployeeName]', '{成本金额：|Cost Amount: }[CKAmount]'],
     '{成本价|Cost Price}', 'CKPrice', '{成本金额|Cost Amount}', 'CKAmount', NULL),
    ('frmCKJHOrder', '{采购入库单|Purchase Bill}',
     ARRAY['{单号：|Bill No: }[OrderNo]', '{日期：|Date: }[OrderDate]', '{仓库：|Warehouse: }[StoreName]',
           '{订单号：|Order No: }[BillOrderNo]', '{金额：|Amount: }[Amount]'],
     '{单价|Price}', 'Price', '{价税合计|Amount}', 'Amount', '{供应商：|Supplier: }[SupplierName]'),
    ('frmCKXSOrder', '{销售出库单|Sales Bill}',
     ARRAY['{单号：|Bill No: }[OrderNo]', '{日期：|Date: }[OrderDate]', '{仓库：|Warehouse: }[StoreName]',
           '{订单号：|Order No: }[BillOrderNo]', '{金额：|Amount: }[Amount]'],
     '{单价|Price}', 'Price', '{价税合计|Amount}', 'Amount', '{客户：|Client: }[ClientName]'),
    ('frmCKMove', '{仓库调拨单|Warehouse Allocation Bill}',
     ARRAY['{单号：|Bill No: }[OrderNo]', '{日期：|Date: }[OrderDate]', '{业务员：|Salesman: }[EmployeeName]',
           '{调出仓库：|Out-Warehouse: }[OutStoreName]', '{调入仓库：|In-Warehouse: }[InStoreName]', '{金额：|Amount: }[Amount]'],
     '{单价|Price}', 'Price', '{金额|Amount}', 'Amount', NULL),
    ('frmCKOtherInOut', '{其他收发货单|Other In-and-Out Bill}',
     ARRAY['{单号：|Bill No: }[OrderNo]', '{日期：|Date: }[OrderDate]', '{仓库：|Warehouse: }[StoreName]',
           '{收发货类型：|Business type: }[InOutTypeName]', '{业务员：|Salesman: }[EmployeeName]', '{成本金额：|Cost Amount: }[CKAmount]'],
     '{成本价|Cost Price}', 'CKPrice', '{成本金额|Cost Amount}', 'CKAmount', NULL),
    ('frmCKLose', '{报损单|Abandon Bill}',
     ARRAY['{单号：|Bill No: }[OrderNo]', '{日期：|Date: }[OrderDate]', '{仓库：|Warehouse: }[StoreName]',
           '{部门：|Department: }[DepartmentName]', '{业务员：|Salesman: }[EmployeeName]', '{成本金额：|Cost Amount: }[CKAmount]'],
     '{成本价|Cost Price}', 'CKPrice', '{成本金额|Cost Amount}', 'CKAmount', NULL)
) AS t(ModuleNo, Title, Head, PriceCaption, Price, AmountCaption, Amount, Partner);
