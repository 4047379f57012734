-- The counters a manufacturing order keeps on its master plan and on
-- itself. Each locks the row it decides on before reading it; the windows
-- turn the returned code into the operator's message, and a code other
-- than 0 changes nothing.

-- The audit of an order puts its quantity into its plan's ManuQuantity.
-- 0 done (or no plan), 1 the plan's remainder is smaller than the order,
-- 2 the plan is not audited or was stopped, 3 the plan is of another
-- goods (the order's product was changed after it took the plan over).
CREATE FUNCTION P_SCManuOrderCheck(OrderNo citext) RETURNS integer
LANGUAGE plpgsql AS $$
#variable_conflict use_column
DECLARE
    v_Plan citext;
    v_Qty numeric;
    v_Goods citext;
    p record;
BEGIN
    SELECT o.MPlanOrderNo, coalesce(o.Quantity, 0), o.GoodsNo INTO v_Plan, v_Qty, v_Goods
    FROM SCManuOrder o WHERE o.OrderNo = P_SCManuOrderCheck.OrderNo FOR UPDATE;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'manufacturing order "%" does not exist', P_SCManuOrderCheck.OrderNo USING ERRCODE = 'HV002';
    END IF;
    IF coalesce(v_Plan, '') = '' THEN
        RETURN 0;
    END IF;
    SELECT coalesce(m.Quantity, 0) AS Quantity, coalesce(m.ManuQuantity, 0) AS ManuQuantity,
           coalesce(m.CheckFlag, 0) AS CheckFlag, coalesce(m.StopFlag, 0) AS StopFlag, m.GoodsNo INTO p
    FROM SCMPlan m WHERE m.OrderNo = v_Plan FOR UPDATE;
    IF NOT FOUND OR p.CheckFlag <> 1 OR p.StopFlag = 1 THEN
        RETURN 2;
    END IF;
    IF p.GoodsNo IS DISTINCT FROM v_Goods THEN
        RETURN 3;
    END IF;
    IF p.ManuQuantity + v_Qty > p.Quantity THEN
        RETURN 1;
    END IF;
    UPDATE SCMPlan m SET ManuQuantity = p.ManuQuantity + v_Qty WHERE m.OrderNo = v_Plan;
    RETURN 0;
END $$;

-- Why an order cannot be un-audited now: 0 it can, 2 finished goods
-- were received. Material issued to it does not stop it: a mistaken
-- completion is undone by the un-audit, and the issue notes keep their
-- lines (they refer to the order's lines). Under the order's lock when
-- the caller holds it (the issue and receipt postings take it too).
CREATE FUNCTION P_SCManuOrderBusy(OrderNo citext) RETURNS integer
LANGUAGE sql STABLE AS $$
    SELECT CASE
        WHEN EXISTS (SELECT 1 FROM SCManuOrder o
                     WHERE o.OrderNo = P_SCManuOrderBusy.OrderNo AND coalesce(o.InStoreQty, 0) <> 0) THEN 2
        ELSE 0 END
$$;

-- The un-audit gives the order's quantity back to its plan and clears the
-- completion. Returns P_SCManuOrderBusy's code; only 0 changes anything.
CREATE FUNCTION P_SCManuOrderUnCheck(OrderNo citext) RETURNS integer
LANGUAGE plpgsql AS $$
#variable_conflict use_column
DECLARE
    v_Plan citext;
    v_Qty numeric;
    v_Busy integer;
BEGIN
    SELECT o.MPlanOrderNo, coalesce(o.Quantity, 0) INTO v_Plan, v_Qty
    FROM SCManuOrder o WHERE o.OrderNo = P_SCManuOrderUnCheck.OrderNo FOR UPDATE;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'manufacturing order "%" does not exist', P_SCManuOrderUnCheck.OrderNo USING ERRCODE = 'HV002';
    END IF;
    v_Busy := P_SCManuOrderBusy(P_SCManuOrderUnCheck.OrderNo);
    IF v_Busy <> 0 THEN
        RETURN v_Busy;
    END IF;
    IF coalesce(v_Plan, '') <> '' THEN
        PERFORM 1 FROM SCMPlan m WHERE m.OrderNo = v_Plan FOR UPDATE;
        UPDATE SCMPlan m SET ManuQuantity = coalesce(m.ManuQuantity, 0) - v_Qty WHERE m.OrderNo = v_Plan;
    END IF;
    UPDATE SCManuOrder o SET InAllFlag = 0 WHERE o.OrderNo = P_SCManuOrderUnCheck.OrderNo;
    RETURN 0;
END $$;

-- "完工": marks an audited order completed, deciding on its flags as
-- stored. 0 done, 1 the order does not exist, 2 not audited, 3 completed
-- already.
CREATE FUNCTION P_SCManuOrderFinish(OrderNo citext) RETURNS integer
LANGUAGE plpgsql AS $$
#variable_conflict use_column
DECLARE
    o record;
BEGIN
    SELECT coalesce(m.CheckFlag, 0) AS CheckFlag, coalesce(m.InAllFlag, 0) AS InAllFlag INTO o
    FROM SCManuOrder m WHERE m.OrderNo = P_SCManuOrderFinish.OrderNo FOR UPDATE;
    IF NOT FOUND THEN
        RETURN 1;
    ELSIF o.CheckFlag <> 1 THEN
        RETURN 2;
    ELSIF o.InAllFlag = 1 THEN
        RETURN 3;
    END IF;
    UPDATE SCManuOrder m SET InAllFlag = 1 WHERE m.OrderNo = P_SCManuOrderFinish.OrderNo;
    RETURN 0;
END $$;

-- The lines of a manufacturing order of Factor of the goods Product: its
-- one-level bill of materials in the order of the components' codes, each
-- line numbered by its place, with what it shows of its component, the
-- component's cost price and quantity per unit (Unit) and for the order
-- (times Factor).
CREATE FUNCTION P_SCManuOrderComponents(Product citext, Factor numeric)
RETURNS TABLE (SerialNo integer, CGoodsNo citext, GoodsCode citext, GoodsName citext, BaseUnit citext, Model citext,
               BarCode citext, Unit numeric, Quantity numeric, CostPrice numeric)
LANGUAGE sql STABLE AS $$
    SELECT CAST(row_number() OVER (ORDER BY b.GoodsCode, a.CGoodsNo) AS integer), a.CGoodsNo, b.GoodsCode, b.GoodsName,
           b.BaseUnit, b.Model, b.BarCode, a.Quantity, a.Quantity * $2, coalesce(b.CostPrice, 0)
    FROM JBGoodsCombine a LEFT JOIN JBGoods b ON a.CGoodsNo = b.GoodsNo
    WHERE a.GoodsNo = $1
$$;

-- The fill of a manufacturing order's lines (the window's choice of its
-- product or plan): the components of Product for Factor, worked out once
-- and kept in the session's work table under the number of the fill
-- (FillNo, on each row), the session's last fill only. The save of a new
-- order whose lines are still these stores them from there
-- (P_SCManuOrderFill): the lines do not travel back from the client, nor
-- are they worked out again.
CREATE FUNCTION P_SCManuOrderFillLines(Product citext, Factor numeric)
RETURNS TABLE (FillNo bigint, SerialNo integer, CGoodsNo citext, GoodsCode citext, GoodsName citext, BaseUnit citext,
               Model citext, BarCode citext, Unit numeric, Quantity numeric, CostPrice numeric)
LANGUAGE plpgsql AS $$
#variable_conflict use_column
BEGIN
    IF to_regclass('pg_temp.scmanuorderfilled') IS NULL THEN
        EXECUTE 'CREATE TEMP TABLE SCManuOrderFilled (FillNo bigint, Product citext, SerialNo integer, CGoodsNo citext, '
                'GoodsCode citext, GoodsName citext, BaseUnit citext, Model citext, BarCode citext, Unit numeric, '
                'CostPrice numeric)';
    END IF;
    DELETE FROM SCManuOrderFilled;
    RETURN QUERY
    WITH kept AS (
        INSERT INTO SCManuOrderFilled (FillNo, Product, SerialNo, CGoodsNo, GoodsCode, GoodsName, BaseUnit, Model, BarCode,
                                       Unit, CostPrice)
        SELECT CAST(CAST(pg_current_xact_id() AS text) AS bigint), P_SCManuOrderFillLines.Product, c.SerialNo, c.CGoodsNo,
               c.GoodsCode, c.GoodsName, c.BaseUnit, c.Model, c.BarCode, c.Unit, c.CostPrice
        FROM P_SCManuOrderComponents(P_SCManuOrderFillLines.Product, P_SCManuOrderFillLines.Factor) c
        RETURNING *)
    SELECT k.FillNo, k.SerialNo, k.CGoodsNo, k.GoodsCode, k.GoodsName, k.BaseUnit, k.Model, k.BarCode, k.Unit,
           k.Unit * P_SCManuOrderFillLines.Factor, k.CostPrice
    FROM kept k ORDER BY k.SerialNo;
END $$;

-- The save of a new manufacturing order whose lines its window holds as
-- the fill FillNo gave them (scaled with the order's quantity): they are
-- stored from the session's work table, each component's quantity per unit
-- times the order's quantity as stored. Stored: they were (else nothing is
-- written: the fill is no longer the session's, or not of the order's
-- product, and the holder stores the lines it holds); TakeQuantity and
-- UsedQty: what the lines were given of the counters the save leaves.
CREATE FUNCTION P_SCManuOrderFill(OrderNo citext, FillNo bigint, OUT Stored boolean, OUT TakeQuantity numeric,
                                  OUT UsedQty numeric)
LANGUAGE plpgsql AS $$
#variable_conflict use_column
BEGIN
    Stored := false;
    IF to_regclass('pg_temp.scmanuorderfilled') IS NULL THEN
        RETURN;
    END IF;
    IF NOT EXISTS (SELECT 1 FROM SCManuOrderFilled f JOIN SCManuOrder o ON o.GoodsNo = f.Product
                   WHERE f.FillNo = P_SCManuOrderFill.FillNo AND o.OrderNo = P_SCManuOrderFill.OrderNo) THEN
        RETURN;
    END IF;
    WITH s AS (
        INSERT INTO SCManuOrderDetail (OrderNo, SerialNo, GoodsNo, GoodsCode, GoodsName, BarCode, Model, BaseUnit,
                                       CKPrice, Quantity)
        SELECT o.OrderNo, f.SerialNo, f.CGoodsNo, f.GoodsCode, f.GoodsName, f.BarCode, f.Model, f.BaseUnit, f.CostPrice,
               f.Unit * o.Quantity
        FROM SCManuOrder o JOIN SCManuOrderFilled f ON f.FillNo = P_SCManuOrderFill.FillNo
        WHERE o.OrderNo = P_SCManuOrderFill.OrderNo
        RETURNING SCManuOrderDetail.TakeQuantity, SCManuOrderDetail.UsedQty
    )
    SELECT min(s.TakeQuantity), min(s.UsedQty) INTO TakeQuantity, UsedQty FROM s;
    DELETE FROM SCManuOrderFilled f WHERE f.FillNo = P_SCManuOrderFill.FillNo;
    Stored := true;
END $$;
