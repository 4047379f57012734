-- Payments and receipts: the stored SQL of both windows and their pick
-- dialogs, both builds, over the views of functions/views.sql.
-- The line texts look up each named document by its key (the lateral
-- subquery, kept apart by OFFSET 0), not the whole view. The headers' names
-- likewise, one look-up each: planning the orders of the joins cost more
-- than reading the one row.
INSERT INTO XTSqlData (DataNo, Name, DataType, ClientUseFlag, DataSql) VALUES
    ('SQLJHPay', '进货付款单', '单据', 1,
     $sql$select a.*, p.SupplierName, dp.DepartmentName, em.EmployeeName, ac.AccSubjectName AS RePayName from JHPay a left join lateral (select p.SupplierName from JBSupplier p where p.SupplierNo = a.SupplierNo offset 0) p on true left join lateral (select dp.DepartmentName from JBDepartMent dp where dp.DepartmentNo = a.DepartmentNo offset 0) dp on true left join lateral (select em.EmployeeName from JBEmployee em where em.EmployeeNo = a.EmployeeNo offset 0) em on true left join lateral (select ac.AccSubjectName from JBAccountDetail ac where ac.AccSubjectNo = a.RePayType offset 0) ac on true$sql$),
    ('SQLJHPayDetail', '进货付款单明细', '单据', 1,
     $sql$select d.OrderNo, d.SerialNo, d.PayOrderNo, coalesce(d.TableType, v.TableType) AS TableType, coalesce(d.NeedPayAmount, v.NeedPayAmount) AS NeedPayAmount, d.RealPayAmount, d.NowCollated, d.Adjust, d.Amount, coalesce(d.PDOrderDate, v.OrderDate) AS PDOrderDate, coalesce(d.PDRelateOrderNo, v.BillOrderNo) AS PDRelateOrderNo, coalesce(d.CollateType, v.CollateType) AS CollateType, coalesce(d.StoreName, v.StoreName) AS StoreName, coalesce(d.PDOperator, v.Operator) AS PDOperator, coalesce(d.PDCheckMan, v.CheckMan) AS PDCheckMan, coalesce(d.PDCheckDate, v.CheckDate) AS PDCheckDate, coalesce(d.PDDptNAme, v.DepartmentName) AS PDDptNAme, coalesce(d.PDEployName, v.EmployeeName) AS PDEployName, d.Memo from JHPayDetail d left join lateral (select * from V_SelectPayDetail v where v.PDOrderNo = d.PayOrderNo and v.TableType = coalesce(d.TableType, v.TableType) offset 0) v on true$sql$),
    ('SQLSelectPayDetail', '付款选择进货单', '资料选择', 1,
     $sql$select * from V_SelectPayDetail$sql$),
    ('SQLXSPay', '销售收款单', '单据', 1,
     $sql$select a.*, p.ClientName, dp.DepartmentName, em.EmployeeName, ac.AccSubjectName AS RePayName from XSReceive a left join lateral (select p.ClientName from JBClient p where p.ClientNo = a.ClientNo offset 0) p on true left join lateral (select dp.DepartmentName from JBDepartMent dp where dp.DepartmentNo = a.DepartmentNo offset 0) dp on true left join lateral (select em.EmployeeName from JBEmployee em where em.EmployeeNo = a.EmployeeNo offset 0) em on true left join lateral (select ac.AccSubjectName from JBAccountDetail ac where ac.AccSubjectNo = a.RePayType offset 0) ac on true$sql$),
    ('SQLXSPayDetail', '销售收款单明细', '单据', 1,
     $sql$select d.OrderNo, d.SerialNo, d.PayOrderNo, coalesce(d.TableType, v.TableType) AS TableType, coalesce(d.NeedPayAmount, v.NeedPayAmount) AS NeedPayAmount, d.RealPayAmount, d.NowCollated, d.Adjust, d.Amount, coalesce(d.PDOrderDate, v.OrderDate) AS PDOrderDate, coalesce(d.PDRelateOrderNo, v.BillOrderNo) AS PDRelateOrderNo, coalesce(d.CollateType, v.CollateType) AS CollateType, coalesce(d.StoreName, v.StoreName) AS StoreName, coalesce(d.PDOperator, v.Operator) AS PDOperator, coalesce(d.PDCheckMan, v.CheckMan) AS PDCheckMan, coalesce(d.PDCheckDate, v.CheckDate) AS PDCheckDate, coalesce(d.PDDptNAme, v.DepartmentName) AS PDDptNAme, coalesce(d.PDEployName, v.EmployeeName) AS PDEployName, d.Memo from XSReceiveDetail d left join lateral (select * from V_SelectReciveDetail v where v.PDOrderNo = d.PayOrderNo and v.TableType = coalesce(d.TableType, v.TableType) offset 0) v on true$sql$),
    ('SQLSelectReciveDetail', '收款选择销售单', '资料选择', 1,
     $sql$select * from V_SelectReciveDetail$sql$);
INSERT INTO XTSqlDataE (DataNo, Name, DataType, ClientUseFlag, DataSql)
SELECT d.DataNo, e.Name, CASE d.DataType WHEN '单据' THEN 'Bill' ELSE 'Choose Data' END, d.ClientUseFlag, d.DataSql
FROM XTSqlData d
JOIN (VALUES ('SQLJHPay', 'Supplier payment'), ('SQLJHPayDetail', 'Supplier payment lines'), ('SQLSelectPayDetail', 'Choose bills to pay'), ('SQLXSPay', 'Client receipt'), ('SQLXSPayDetail', 'Client receipt lines'), ('SQLSelectReciveDetail', 'Choose bills to receive'))
    AS e(DataNo, Name) ON e.DataNo = d.DataNo;

-- Columns: key, serial, field, Chinese and English captions, width,
-- visible, read-only.
CREATE TEMP TABLE pay_columns (DataNo citext, SerialNo integer, Field citext, Zh citext, En citext,
                               Width integer, Visible smallint, ReadOnly smallint);
INSERT INTO pay_columns VALUES
    ('SQLJHPay', 1, 'OrderNo', '单号', 'Bill No', 110, 1, 1),
    ('SQLJHPay', 2, 'OrderDate', '日期', 'Date', 90, 1, 0),
    ('SQLJHPay', 3, 'Operator', '制单人', 'Operator', 70, 1, 1),
    ('SQLJHPay', 4, 'SupplierNo', '往来单位编号', 'Partner No', 80, 0, 1),
    ('SQLJHPay', 5, 'SupplierName', '往来单位', 'Partner', 160, 1, 0),
    ('SQLJHPay', 6, 'PayType', '类型', 'Type', 60, 1, 0),
    ('SQLJHPay', 7, 'Amount', '金额', 'Amount', 90, 1, 0),
    ('SQLJHPay', 8, 'TAdjustAmount', '调整金额', 'Adjustment', 90, 1, 1),
    ('SQLJHPay', 9, 'RePayType', '结算帐户编号', 'Account No', 80, 0, 1),
    ('SQLJHPay', 10, 'RePayName', '结算帐户', 'Account', 120, 1, 0),
    ('SQLJHPay', 11, 'DepartmentName', '部门', 'Department', 100, 1, 0),
    ('SQLJHPay', 12, 'EmployeeName', '业务员', 'Salesman', 80, 1, 0),
    ('SQLJHPay', 13, 'CheckFlag', '审核', 'Audited', 40, 1, 1),
    ('SQLJHPay', 14, 'CheckMan', '审核人', 'Auditor', 70, 1, 1),
    ('SQLJHPay', 15, 'CheckDate', '审核日期', 'Audit Date', 90, 1, 1),
    ('SQLJHPay', 16, 'RedFlag', '红单', 'Red Bill', 40, 1, 1),
    ('SQLJHPay', 17, 'HasRed', '已冲红', 'Invalidated', 40, 1, 1),
    ('SQLJHPay', 18, 'Memo', '备注', 'Memo', 150, 1, 0),
    ('SQLJHPayDetail', 1, 'OrderNo', '单号', 'Bill No', 100, 0, 1),
    ('SQLJHPayDetail', 2, 'SerialNo', '行号', 'Line', 40, 0, 1),
    ('SQLJHPayDetail', 3, 'PayOrderNo', '单据号', 'Bill No', 110, 1, 1),
    ('SQLJHPayDetail', 4, 'TableType', '单据类型', 'Bill Type', 50, 0, 1),
    ('SQLJHPayDetail', 5, 'PDOrderDate', '单据日期', 'Bill Date', 90, 1, 1),
    ('SQLJHPayDetail', 6, 'PDRelateOrderNo', '原单号', 'Source Bill', 110, 1, 1),
    ('SQLJHPayDetail', 7, 'StoreName', '仓库', 'Store', 90, 1, 1),
    ('SQLJHPayDetail', 8, 'NeedPayAmount', '应结金额', 'Payable', 90, 1, 1),
    ('SQLJHPayDetail', 9, 'RealPayAmount', '已结金额', 'Settled', 90, 1, 1),
    ('SQLJHPayDetail', 10, 'NowCollated', '本次结算', 'Settle Now', 90, 1, 0),
    ('SQLJHPayDetail', 11, 'Adjust', '调整金额', 'Adjustment', 90, 1, 0),
    ('SQLJHPayDetail', 12, 'Amount', '金额', 'Amount', 90, 1, 1),
    ('SQLJHPayDetail', 13, 'CollateType', '现结', 'Settled at Once', 40, 0, 1),
    ('SQLJHPayDetail', 14, 'PDOperator', '制单人', 'Operator', 70, 1, 1),
    ('SQLJHPayDetail', 15, 'PDCheckMan', '审核人', 'Auditor', 70, 1, 1),
    ('SQLJHPayDetail', 16, 'PDCheckDate', '审核日期', 'Audit Date', 90, 1, 1),
    ('SQLJHPayDetail', 17, 'PDDptNAme', '部门', 'Department', 90, 1, 1),
    ('SQLJHPayDetail', 18, 'PDEployName', '业务员', 'Salesman', 80, 1, 1),
    ('SQLJHPayDetail', 19, 'Memo', '备注', 'Memo', 150, 1, 0),
    ('SQLSelectPayDetail', 1, 'PDOrderNo', '单据号', 'Bill No', 110, 1, 1),
    ('SQLSelectPayDetail', 2, 'OrderDate', '日期', 'Date', 90, 1, 1),
    ('SQLSelectPayDetail', 3, 'BillOrderNo', '原单号', 'Source Bill', 110, 1, 1),
    ('SQLSelectPayDetail', 4, 'OrderKind', '单据类型', 'Bill Type', 110, 1, 1),
    ('SQLSelectPayDetail', 5, 'NeedPayAmount', '应结金额', 'Payable', 90, 1, 1),
    ('SQLSelectPayDetail', 6, 'RealPayAmount', '已结金额', 'Settled', 90, 1, 1),
    ('SQLSelectPayDetail', 7, 'StoreName', '仓库', 'Store', 90, 1, 1),
    ('SQLSelectPayDetail', 8, 'DepartmentName', '部门', 'Department', 90, 1, 1),
    ('SQLSelectPayDetail', 9, 'EmployeeName', '业务员', 'Salesman', 80, 1, 1),
    ('SQLSelectPayDetail', 10, 'Operator', '制单人', 'Operator', 70, 1, 1),
    ('SQLSelectPayDetail', 11, 'CheckMan', '审核人', 'Auditor', 70, 1, 1),
    ('SQLSelectPayDetail', 12, 'CheckDate', '审核日期', 'Audit Date', 90, 1, 1),
    ('SQLSelectPayDetail', 13, 'TableType', '单据表', 'Bill Table', 50, 0, 1),
    ('SQLXSPay', 1, 'OrderNo', '单号', 'Bill No', 110, 1, 1),
    ('SQLXSPay', 2, 'OrderDate', '日期', 'Date', 90, 1, 0),
    ('SQLXSPay', 3, 'Operator', '制单人', 'Operator', 70, 1, 1),
    ('SQLXSPay', 4, 'ClientNo', '往来单位编号', 'Partner No', 80, 0, 1),
    ('SQLXSPay', 5, 'ClientName', '往来单位', 'Partner', 160, 1, 0),
    ('SQLXSPay', 6, 'PayType', '类型', 'Type', 60, 1, 0),
    ('SQLXSPay', 7, 'Amount', '金额', 'Amount', 90, 1, 0),
    ('SQLXSPay', 8, 'TAdjustAmount', '调整金额', 'Adjustment', 90, 1, 1),
    ('SQLXSPay', 9, 'RePayType', '结算帐户编号', 'Account No', 80, 0, 1),
    ('SQLXSPay', 10, 'RePayName', '结算帐户', 'Account', 120, 1, 0),
    ('SQLXSPay', 11, 'DepartmentName', '部门', 'Department', 100, 1, 0),
    ('SQLXSPay', 12, 'EmployeeName', '业务员', 'Salesman', 80, 1, 0),
    ('SQLXSPay', 13, 'CheckFlag', '审核', 'Audited', 40, 1, 1),
    ('SQLXSPay', 14, 'CheckMan', '审核人', 'Auditor', 70, 1, 1),
    ('SQLXSPay', 15, 'CheckDate', '审核日期', 'Audit Date', 90, 1, 1),
    ('SQLXSPay', 16, 'RedFlag', '红单', 'Red Bill', 40, 1, 1),
    ('SQLXSPay', 17, 'HasRed', '已冲红', 'Invalidated', 40, 1, 1),
    ('SQLXSPay', 18, 'Memo', '备注', 'Memo', 150, 1, 0),
    ('SQLXSPayDetail', 1, 'OrderNo', '单号', 'Bill No', 100, 0, 1),
    ('SQLXSPayDetail', 2, 'SerialNo', '行号', 'Line', 40, 0, 1),
    ('SQLXSPayDetail', 3, 'PayOrderNo', '单据号', 'Bill No', 110, 1, 1),
    ('SQLXSPayDetail', 4, 'TableType', '单据类型', 'Bill Type', 50, 0, 1),
    ('SQLXSPayDetail', 5, 'PDOrderDate', '单据日期', 'Bill Date', 90, 1, 1),
    ('SQLXSPayDetail', 6, 'PDRelateOrderNo', '原单号', 'Source Bill', 110, 1, 1),
    ('SQLXSPayDetail', 7, 'StoreName', '仓库', 'Store', 90, 1, 1),
    ('SQLXSPayDetail', 8, 'NeedPayAmount', '应结金额', 'Receivable', 90, 1, 1),
    ('SQLXSPayDetail', 9, 'RealPayAmount', '已结金额', 'Settled', 90, 1, 1),
    ('SQLXSPayDetail', 10, 'NowCollated', '本次结算', 'Settle Now', 90, 1, 0),
    ('SQLXSPayDetail', 11, 'Adjust', '调整金额', 'Adjustment', 90, 1, 0),
    ('SQLXSPayDetail', 12, 'Amount', '金额', 'Amount', 90, 1, 1),
    ('SQLXSPayDetail', 13, 'CollateType', '现结', 'Settled at Once', 40, 0, 1),
    ('SQLXSPayDetail', 14, 'PDOperator', '制单人', 'Operator', 70, 1, 1),
    ('SQLXSPayDetail', 15, 'PDCheckMan', '审核人', 'Auditor', 70, 1, 1),
    ('SQLXSPayDetail', 16, 'PDCheckDate', '审核日期', 'Audit Date', 90, 1, 1),
    ('SQLXSPayDetail', 17, 'PDDptNAme', '部门', 'Department', 90, 1, 1),
    ('SQLXSPayDetail', 18, 'PDEployName', '业务员', 'Salesman', 80, 1, 1),
    ('SQLXSPayDetail', 19, 'Memo', '备注', 'Memo', 150, 1, 0),
    ('SQLSelectReciveDetail', 1, 'PDOrderNo', '单据号', 'Bill No', 110, 1, 1),
    ('SQLSelectReciveDetail', 2, 'OrderDate', '日期', 'Date', 90, 1, 1),
    ('SQLSelectReciveDetail', 3, 'BillOrderNo', '原单号', 'Source Bill', 110, 1, 1),
    ('SQLSelectReciveDetail', 4, 'OrderKind', '单据类型', 'Bill Type', 110, 1, 1),
    ('SQLSelectReciveDetail', 5, 'NeedPayAmount', '应结金额', 'Receivable', 90, 1, 1),
    ('SQLSelectReciveDetail', 6, 'RealPayAmount', '已结金额', 'Settled', 90, 1, 1),
    ('SQLSelectReciveDetail', 7, 'StoreName', '仓库', 'Store', 90, 1, 1),
    ('SQLSelectReciveDetail', 8, 'DepartmentName', '部门', 'Department', 90, 1, 1),
    ('SQLSelectReciveDetail', 9, 'EmployeeName', '业务员', 'Salesman', 80, 1, 1),
    ('SQLSelectReciveDetail', 10, 'Operator', '制单人', 'Operator', 70, 1, 1),
    ('SQLSelectReciveDetail', 11, 'CheckMan', '审核人', 'Auditor', 70, 1, 1),
    ('SQLSelectReciveDetail', 12, 'CheckDate', '审核日期', 'Audit Date', 90, 1, 1),
    ('SQLSelectReciveDetail', 13, 'TableType', '单据表', 'Bill Table', 50, 0, 1);
INSERT INTO XTSqlField (DataNo, SerialNo, SqFieldName, SqCFieldName, FieldWidth, ReadFlag, VisibleFlag, KeyFlag,
                        CClientName, ClientWidth, ClientVisibleFlag)
SELECT DataNo, SerialNo, Field, Zh, Width, ReadOnly, Visible, CASE WHEN Field IN ('OrderNo', 'PDOrderNo') THEN 1 ELSE 0 END,
       Zh, Width, Visible
FROM pay_columns;
INSERT INTO XTSqlFieldE (DataNo, SerialNo, SqFieldName, SqCFieldName, FieldWidth, ReadFlag, VisibleFlag, KeyFlag,
                         CClientName, ClientWidth, ClientVisibleFlag)
SELECT DataNo, SerialNo, Field, En, Width, ReadOnly, Visible, CASE WHEN Field IN ('OrderNo', 'PDOrderNo') THEN 1 ELSE 0 END,
       En, Width, Visible
FROM pay_columns;
DROP TABLE pay_columns;

-- The expense bills: header with partner, department, salesman and
-- settlement account names; lines with their expense items.
INSERT INTO XTSqlData (DataNo, Name, DataType, ClientUseFlag, DataSql) VALUES
    ('SQLJHExpense', '进货费用单', '单据', 1,
     $sql$select a.*, p.SupplierName, dp.DepartmentName, em.EmployeeName, ac.AccSubjectName AS RePayName from JHExpense a left join lateral (select p.SupplierName from JBSupplier p where p.SupplierNo = a.SupplierNo offset 0) p on true left join lateral (select dp.DepartmentName from JBDepartMent dp where dp.DepartmentNo = a.DepartmentNo offset 0) dp on true left join lateral (select em.EmployeeName from JBEmployee em where em.EmployeeNo = a.EmployeeNo offset 0) em on true left join lateral (select ac.AccSubjectName from JBAccountDetail ac where ac.AccSubjectNo = a.RePayType offset 0) ac on true$sql$),
    ('SQLJHExpenseDetail', '进货费用单明细', '单据', 1,
     $sql$select d.* from JHExpenseDetail d$sql$),
    ('SQLXSExpense', '销售费用单', '单据', 1,
     $sql$select a.*, p.ClientName, dp.DepartmentName, em.EmployeeName, ac.AccSubjectName AS RePayName from XSExpense a left join lateral (select p.ClientName from JBClient p where p.ClientNo = a.ClientNo offset 0) p on true left join lateral (select dp.DepartmentName from JBDepartMent dp where dp.DepartmentNo = a.DepartmentNo offset 0) dp on true left join lateral (select em.EmployeeName from JBEmployee em where em.EmployeeNo = a.EmployeeNo offset 0) em on true left join lateral (select ac.AccSubjectName from JBAccountDetail ac where ac.AccSubjectNo = a.RePayType offset 0) ac on true$sql$),
    ('SQLXSExpenseDetail', '销售费用单明细', '单据', 1,
     $sql$select d.* from XSExpenseDetail d$sql$);
INSERT INTO XTSqlDataE (DataNo, Name, DataType, ClientUseFlag, DataSql)
SELECT d.DataNo, e.Name, 'Bill', d.ClientUseFlag, d.DataSql
FROM XTSqlData d
JOIN (VALUES ('SQLJHExpense', 'Purchase expense bill'), ('SQLJHExpenseDetail', 'Purchase expense bill lines'),
             ('SQLXSExpense', 'Sales expense bill'), ('SQLXSExpenseDetail', 'Sales expense bill lines'))
    AS e(DataNo, Name) ON e.DataNo = d.DataNo;

CREATE TEMP TABLE expense_columns (DataNo citext, SerialNo integer, Field citext, Zh citext, En citext,
                                   Width integer, Visible smallint, ReadOnly smallint);
INSERT INTO expense_columns VALUES
    ('SQLJHExpense', 1, 'OrderNo', '单号', 'Bill No', 110, 1, 1),
    ('SQLJHExpense', 2, 'OrderDate', '日期', 'Date', 90, 1, 0),
    ('SQLJHExpense', 3, 'Operator', '制单人', 'Operator', 70, 1, 1),
    ('SQLJHExpense', 4, 'SupplierName', '往来单位', 'Partner', 160, 1, 0),
    ('SQLJHExpense', 5, 'ExpenseType', '费用类型', 'Expense Type', 90, 1, 0),
    ('SQLJHExpense', 6, 'Amount', '金额', 'Amount', 90, 1, 1),
    ('SQLJHExpense', 7, 'CollateType', '结款', 'Settled', 40, 1, 1),
    ('SQLJHExpense', 8, 'RePayName', '结算帐户', 'Account', 120, 1, 0),
    ('SQLJHExpense', 9, 'PayAmount', '已结金额', 'Settled Amount', 90, 1, 1),
    ('SQLJHExpense', 10, 'JHPayOrderNO', '结款单号', 'Settling Bill', 110, 1, 1),
    ('SQLJHExpense', 11, 'CheckFlag', '审核', 'Audited', 40, 1, 1),
    ('SQLJHExpense', 12, 'HasRed', '已冲红', 'Invalidated', 40, 1, 1),
    ('SQLJHExpense', 13, 'Memo', '备注', 'Memo', 150, 1, 0),
    ('SQLJHExpenseDetail', 1, 'OrderNo', '单号', 'Bill No', 100, 0, 1),
    ('SQLJHExpenseDetail', 2, 'SerialNo', '行号', 'Line', 40, 0, 1),
    ('SQLJHExpenseDetail', 3, 'ExpenseNo', '费用编号', 'Expense No', 80, 0, 1),
    ('SQLJHExpenseDetail', 4, 'ExpenseCode', '费用代码', 'Expense Code', 90, 1, 0),
    ('SQLJHExpenseDetail', 5, 'ExpenseName', '费用名称', 'Expense Name', 160, 1, 0),
    ('SQLJHExpenseDetail', 6, 'Amount', '金额', 'Amount', 90, 1, 0),
    ('SQLJHExpenseDetail', 7, 'Memo', '备注', 'Memo', 150, 1, 0),
    ('SQLXSExpense', 1, 'OrderNo', '单号', 'Bill No', 110, 1, 1),
    ('SQLXSExpense', 2, 'OrderDate', '日期', 'Date', 90, 1, 0),
    ('SQLXSExpense', 3, 'Operator', '制单人', 'Operator', 70, 1, 1),
    ('SQLXSExpense', 4, 'ClientName', '往来单位', 'Partner', 160, 1, 0),
    ('SQLXSExpense', 5, 'ExpenseType', '费用类型', 'Expense Type', 90, 1, 0),
    ('SQLXSExpense', 6, 'Amount', '金额', 'Amount', 90, 1, 1),
    ('SQLXSExpense', 7, 'CollateType', '结款', 'Settled', 40, 1, 1),
    ('SQLXSExpense', 8, 'RePayName', '结算帐户', 'Account', 120, 1, 0),
    ('SQLXSExpense', 9, 'PayAmount', '已结金额', 'Settled Amount', 90, 1, 1),
    ('SQLXSExpense', 10, 'XSReceiveOrderNO', '结款单号', 'Settling Bill', 110, 1, 1),
    ('SQLXSExpense', 11, 'CheckFlag', '审核', 'Audited', 40, 1, 1),
    ('SQLXSExpense', 12, 'HasRed', '已冲红', 'Invalidated', 40, 1, 1),
    ('SQLXSExpense', 13, 'Memo', '备注', 'Memo', 150, 1, 0),
    ('SQLXSExpenseDetail', 1, 'OrderNo', '单号', 'Bill No', 100, 0, 1),
    ('SQLXSExpenseDetail', 2, 'SerialNo', '行号', 'Line', 40, 0, 1),
    ('SQLXSExpenseDetail', 3, 'ExpenseNo', '费用编号', 'Expense No', 80, 0, 1),
    ('SQLXSExpenseDetail', 4, 'ExpenseCode', '费用代码', 'Expense Code', 90, 1, 0),
    ('SQLXSExpenseDetail', 5, 'ExpenseName', '费用名称', 'Expense Name', 160, 1, 0),
    ('SQLXSExpenseDetail', 6, 'Amount', '金额', 'Amount', 90, 1, 0),
    ('SQLXSExpenseDetail', 7, 'Memo', '备注', 'Memo', 150, 1, 0);
INSERT INTO XTSqlField (DataNo, SerialNo, SqFieldName, SqCFieldName, FieldWidth, ReadFlag, VisibleFlag, KeyFlag,
                        CClientName, ClientWidth, ClientVisibleFlag)
SELECT DataNo, SerialNo, Field, Zh, Width, ReadOnly, Visible, CASE WHEN Field = 'OrderNo' THEN 1 ELSE 0 END, Zh, Width, Visible
FROM expense_columns;
INSERT INTO XTSqlFieldE (DataNo, SerialNo, SqFieldName, SqCFieldName, FieldWidth, ReadFlag, VisibleFlag, KeyFlag,
                         CClientName, ClientWidth, ClientVisibleFlag)
SELECT DataNo, SerialNo, Field, En, Width, ReadOnly, Visible, CASE WHEN Field = 'OrderNo' THEN 1 ELSE 0 END, En, Width, Visible
FROM expense_columns;
DROP TABLE expense_columns;
