-- Production: a plan for ten gift sets, six of them put into a
-- manufacturing order of the employee's workshop that took the plan over
-- (its lines the set's bill of materials times six). The plan is audited
-- as typed (its audit posts nothing); the order's audit goes through the
-- program's postings, which raise the plan's ManuQuantity. The later steps
-- of the chain find the order by its memo.
DO $$
DECLARE
    plan text := pg_temp.no('SCMPlan', 10, 1);
    ord text := pg_temp.no('SCManuOrder', 8, 1);
    product text := pg_temp.goods('0040');
BEGIN
    INSERT INTO SCMPlan (OrderNo, OrderDate, Operator, GoodsNo, Quantity, FinishDate, CKPrice, Memo, StopFlag,
                         ManuQuantity, CheckFlag, CheckMan, CheckDate)
    SELECT plan, pg_temp.d(10), '系统管理员', g.GoodsNo, 10, (current_date + 10)::timestamp, g.CostPrice, '演示主生产计划',
           0, 0, 1, '系统管理员', date_trunc('day', pg_temp.d(10))
    FROM JBGoods g WHERE g.GoodsNo = product;
    INSERT INTO SCManuOrder (OrderNo, OrderDate, Operator, Memo, DepartmentNo, DepartmentName, EmployeeNo, EmployeeName,
                             GoodsNo, GoodsCode, GoodsName, Model, BaseUnit, Quantity, CKPrice, CKAmount, BeginDate,
                             EndDate, MPlanOrderNo, InStoreQty, InAllFlag)
    SELECT ord, pg_temp.d(8), '系统管理员', '演示加工单', e.DepartmentNo, p.DepartmentName, e.EmployeeNo, e.EmployeeName,
           g.GoodsNo, g.GoodsCode, g.GoodsName, g.Model, g.BaseUnit, 6, g.CostPrice, 0, date_trunc('day', pg_temp.d(8)),
           (current_date + 10)::timestamp, plan, 0, 0
    FROM JBEmployee e LEFT JOIN JBDepartMent p ON p.DepartmentNo = e.DepartmentNo
    CROSS JOIN JBGoods g
    WHERE e.EmployeeCode = '005' AND g.GoodsNo = product;
    INSERT INTO SCManuOrderDetail (OrderNo, SerialNo, GoodsNo, GoodsCode, GoodsName, BarCode, Model, BaseUnit, CKPrice,
                                   Quantity, TakeQuantity, UsedQty)
    SELECT ord, row_number() OVER (ORDER BY g.GoodsCode), g.GoodsNo, g.GoodsCode, g.GoodsName, g.BarCode, g.Model,
           g.BaseUnit, g.CostPrice, c.Quantity * 6, 0, 0
    FROM JBGoodsCombine c JOIN JBGoods g ON g.GoodsNo = c.CGoodsNo WHERE c.GoodsNo = product;
    PERFORM pg_temp.queue('SCManuOrder', ord);
END $$;
