-- The month's stocktake of the shop warehouse, two days back: two boxes
-- of one goods were not found. It is audited after the month's documents,
-- against the stock they left.
DO $$
DECLARE
    no text := pg_temp.no('CKCheck', 2, 1);
BEGIN
    INSERT INTO CKCheck (OrderNo, OrderDate, Operator, StoreNo, DepartmentNo, EmployeeNo, BeginTime, Memo)
    SELECT no, pg_temp.d(2), '系统管理员', '1111000002', e.DepartmentNo, e.EmployeeNo,
           to_char(pg_temp.d(2) + time '10:00', 'YYYY-MM-DD HH24:MI:SS'), '月末盘点'
    FROM JBEmployee e WHERE e.EmployeeCode = '005';
    INSERT INTO CKCheckDetail (OrderNo, SerialNo, GoodsNo, Unit, UnitRate, UnitQuantity, MixUnit, AccountQuantity,
                               RealQuantity, Quantity, CKPrice, CKAmount)
    SELECT no, x.i, g.GoodsNo, g.BaseUnit, 1, x.q, x.q::text || g.BaseUnit, x.q, x.q, 0, g.CostPrice, 0
    FROM (SELECT i, split_part(item, ':', 1) AS code, split_part(item, ':', 2)::numeric AS q
          FROM unnest(string_to_array('0009:100,0017:298,0020:100,0040:10', ',')) WITH ORDINALITY AS t(item, i)) x
    JOIN JBGoods g ON g.GoodsCode = x.code;
    PERFORM pg_temp.queue('CKCheck', no);
END $$;
