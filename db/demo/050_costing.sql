-- A cost adjustment the day before the set's creation: a rebate lowers what
-- two goods held since the opening stock cost. Its lines record the cost
-- and stock they found; it is audited after the month's documents.
DO $$
DECLARE
    no text := pg_temp.no('CKAdjustPc', 1, 1);
BEGIN
    INSERT INTO CKAdjustPc (OrderNo, OrderDate, Operator, DepartmentNo, DepartmentName, EmployeeNo, EmployeeName, Memo)
    SELECT no, pg_temp.d(1), '系统管理员', e.DepartmentNo, p.DepartmentName, e.EmployeeNo, e.EmployeeName,
           '供应商返利调整成本'
    FROM JBEmployee e LEFT JOIN JBDepartMent p ON p.DepartmentNo = e.DepartmentNo WHERE e.EmployeeCode = '005';
    INSERT INTO CKAdjustPcDetail (OrderNo, SerialNo, GoodsNo, Unit, MixUnit, UnitRate, UnitQuantity, Quantity, CKOPrice,
                                  CkNPrice, Price, Amount)
    SELECT no, x.i, g.GoodsNo, g.BaseUnit, s.q::text || g.BaseUnit, 1, s.q, s.q, g.CostPrice, x.p, x.p - g.CostPrice,
           round((x.p - g.CostPrice) * s.q, 4)
    FROM (SELECT i, split_part(item, ':', 1) AS code, split_part(item, ':', 2)::numeric AS p
          FROM unnest(string_to_array('0008:218,0013:13.5', ',')) WITH ORDINALITY AS t(item, i)) x
    JOIN JBGoods g ON g.GoodsCode = x.code
    -- The stock of every warehouse: only the opening stock moved these goods.
    CROSS JOIN LATERAL (SELECT coalesce(sum(d.Quantity), 0) AS q FROM CKInitStoreDetail d
                        WHERE d.GoodsNo = g.GoodsNo) s;
    UPDATE CKAdjustPc SET Amount = (SELECT sum(Amount) FROM CKAdjustPcDetail WHERE OrderNo = no) WHERE OrderNo = no;
    PERFORM pg_temp.queue('CKAdjustPc', no);
END $$;
