-- Gift sets put together in the main warehouse and one taken apart again.
-- The set's stapler is sold with a box of staples, so the set's bill of
-- materials has two levels.
UPDATE JBGoods SET CombineFlag = 1 WHERE GoodsCode = '0022';
INSERT INTO JBGoodsCombine (GoodsNo, CGoodsNo, Quantity, LoseRate)
SELECT pg_temp.goods('0022'), pg_temp.goods('0023'), 1, 0;

-- A note of table tbl on day n for qty of the product: the components by
-- the product's bill of materials at their cost, the product at the cost of
-- its lines.
CREATE FUNCTION pg_temp.assembly(tbl text, n integer, product text, qty numeric, memo text) RETURNS text
LANGUAGE plpgsql AS $$
DECLARE
    no text := pg_temp.no(tbl, n, 1);
BEGIN
    EXECUTE format('INSERT INTO %s (OrderNo, OrderDate, Operator, StoreNo, DepartmentNo, EmployeeNo, GoodsNo, '
                   'Quantity, Memo) SELECT $1, $2, ''系统管理员'', ''1111000001'', e.DepartmentNo, e.EmployeeNo, $3, '
                   '$4, $5 FROM JBEmployee e WHERE e.EmployeeCode = ''005''', tbl)
        USING no, pg_temp.d(n), pg_temp.goods(product), qty, memo;
    EXECUTE format('INSERT INTO %sDetail (OrderNo, SerialNo, GoodsNo, Quantity, Unit, MixUnit, UnitRate, UnitQuantity, '
                   'CKPrice, CKAmount) '
                   'SELECT $1, row_number() OVER (ORDER BY g.GoodsCode), g.GoodsNo, c.Quantity * $2, g.BaseUnit, '
                   'trim_scale(c.Quantity * $2)::text || g.BaseUnit, 1, c.Quantity * $2, g.CostPrice, '
                   'round(c.Quantity * $2 * g.CostPrice, 4) '
                   'FROM JBGoodsCombine c JOIN JBGoods g ON g.GoodsNo = c.CGoodsNo WHERE c.GoodsNo = $3', tbl)
        USING no, qty, pg_temp.goods(product);
    EXECUTE format('UPDATE %s h SET CKAmount = t.ck, CKPrice = round(t.ck / h.Quantity, 6) '
                   'FROM (SELECT sum(CKAmount) ck FROM %sDetail WHERE OrderNo = $1) t WHERE h.OrderNo = $1', tbl, tbl)
        USING no;
    PERFORM pg_temp.queue(tbl, no);
    RETURN no;
END $$;

SELECT pg_temp.assembly('CKCombine', 12, '0040', 5, '礼盒备货');
SELECT pg_temp.assembly('CKDepart', 4, '0040', 1, '礼盒拆开零售');
