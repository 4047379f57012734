UPDATE CKAdjustPc a SET Memo = 'Cost lowered by a supplier rebate', DepartmentName = p.DepartmentName,
                        EmployeeName = e.EmployeeName
FROM JBEmployee e LEFT JOIN JBDepartMent p ON p.DepartmentNo = e.DepartmentNo
WHERE e.EmployeeNo = a.EmployeeNo AND a.Memo = '供应商返利调整成本';
UPDATE CKAdjustPcDetail d SET Unit = g.BaseUnit, MixUnit = trim_scale(d.Quantity)::text || g.BaseUnit
FROM JBGoods g WHERE g.GoodsNo = d.GoodsNo;
