-- Payments and receipts: what each open document still asks to be settled.
-- NeedPayAmount is what the document asks of the payment's direction: a
-- return note and a bill advanced the other way count negative. Lines
-- written without their document's details take them from the view.
-- OrderKind is each document's kind, the dialogs' type column.
CREATE VIEW V_SelectPayDetail AS
SELECT c.OrderNo AS PDOrderNo, c.OrderDate, c.BillOrderNo, c.CollateType, st.StoreName, c.Operator, c.CheckMan,
       c.CheckDate, dp.DepartmentName, em.EmployeeName, 1 AS TableType,
       CAST(CASE WHEN c.InOutTypeNo = 2 THEN -coalesce(c.Amount, 0) ELSE coalesce(c.Amount, 0) END AS numeric(18,4))
           AS NeedPayAmount,
       CAST(coalesce(c.PayAmount, 0) + coalesce(c.AdjustAmount, 0) AS numeric(18,4)) AS RealPayAmount,
       c.SupplierNo, c.CheckFlag, c.RedFlag, c.HasRed, c.PayAmount, c.AdjustAmount,
       CAST(CASE WHEN c.InOutTypeNo = 2 THEN 'CKJHCheckRe' ELSE 'CKJHCheck' END AS citext) AS OrderKind
FROM CKJHCheck c
LEFT JOIN JBStore st ON st.StoreNo = c.StoreNo
LEFT JOIN JBDepartMent dp ON dp.DepartmentNo = c.DepartmentNo
LEFT JOIN JBEmployee em ON em.EmployeeNo = c.EmployeeNo
UNION ALL
SELECT x.OrderNo, x.OrderDate, NULL::citext, x.CollateType, NULL::citext, x.Operator, x.CheckMan, x.CheckDate,
       dp.DepartmentName, em.EmployeeName, 2,
       CAST(CASE WHEN x.ExpenseType = '对方垫付' THEN coalesce(x.Amount, 0) ELSE -coalesce(x.Amount, 0) END
            AS numeric(18,4)),
       CAST(coalesce(x.PayAmount, 0) + coalesce(x.AdjustAmount, 0) AS numeric(18,4)),
       x.SupplierNo, x.CheckFlag, x.RedFlag, x.HasRed, x.PayAmount, x.AdjustAmount, 'JHExpense'
FROM JHExpense x
LEFT JOIN JBDepartMent dp ON dp.DepartmentNo = x.DepartmentNo
LEFT JOIN JBEmployee em ON em.EmployeeNo = x.EmployeeNo
WHERE x.ExpenseType IN ('对方垫付', '我方垫付');

CREATE VIEW V_SelectReciveDetail AS
SELECT c.OrderNo AS PDOrderNo, c.OrderDate, c.BillOrderNo, c.CollateType, st.StoreName, c.Operator, c.CheckMan,
       c.CheckDate, dp.DepartmentName, em.EmployeeName, 1 AS TableType,
       CAST(CASE WHEN c.InOutTypeNo = 2 THEN -coalesce(c.Amount, 0) ELSE coalesce(c.Amount, 0) END AS numeric(18,4))
           AS NeedPayAmount,
       CAST(coalesce(c.PayAmount, 0) + coalesce(c.AdjustAmount, 0) AS numeric(18,4)) AS RealPayAmount,
       c.ClientNo, c.CheckFlag, c.RedFlag, c.HasRed, c.PayAmount, c.AdjustAmount,
       CAST(CASE WHEN c.InOutTypeNo = 2 THEN 'CKXSCheckRe' ELSE 'CKXSCheck' END AS citext) AS OrderKind
FROM CKXSCheck c
LEFT JOIN JBStore st ON st.StoreNo = c.StoreNo
LEFT JOIN JBDepartMent dp ON dp.DepartmentNo = c.DepartmentNo
LEFT JOIN JBEmployee em ON em.EmployeeNo = c.EmployeeNo
UNION ALL
SELECT x.OrderNo, x.OrderDate, NULL::citext, x.CollateType, NULL::citext, x.Operator, x.CheckMan, x.CheckDate,
       dp.DepartmentName, em.EmployeeName, 2,
       CAST(CASE WHEN x.ExpenseType = '我方垫付' THEN coalesce(x.Amount, 0) ELSE -coalesce(x.Amount, 0) END
            AS numeric(18,4)),
       CAST(coalesce(x.PayAmount, 0) + coalesce(x.AdjustAmount, 0) AS numeric(18,4)),
       x.ClientNo, x.CheckFlag, x.RedFlag, x.HasRed, x.PayAmount, x.AdjustAmount, 'XSExpense'
FROM XSExpense x
LEFT JOIN JBDepartMent dp ON dp.DepartmentNo = x.DepartmentNo
LEFT JOIN JBEmployee em ON em.EmployeeNo = x.EmployeeNo
WHERE x.ExpenseType IN ('对方垫付', '我方垫付');
