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
-- (times Factor). The window's fill reads them, and the save of a fresh
-- fill stores them on the server (P_SCManuOrderFill): the lines do not
-- travel back from the client. The last row's Stamp tells the rows apart
-- from any others (null on the others): it sums a hash of each line's place
-- and the versions (xmin) of the bill's row and of the component's goods
-- row it comes from, which any committed change of them replaces, so lines
-- stored under the fill's stamp are the lines the fill gave. The codes are
-- sorted as citext orders them, each lowered once (in the codes' own
-- collation) rather than at every comparison.
CREATE FUNCTION P_SCManuOrderComponents(Product citext, Factor numeric)
RETURNS TABLE (SerialNo integer, CGoodsNo citext, GoodsCode citext, GoodsName citext, BaseUnit citext, Model citext,
               BarCode citext, Unit numeric, Quantity numeric, CostPrice numeric, Stamp text)
LANGUAGE sql STABLE AS $$
    SELECT s.SerialNo, s.CGoodsNo, s.GoodsCode, s.GoodsName, s.BaseUnit, s.Model, s.BarCode, s.Unit, s.Unit * $2,
           s.CostPrice,
           CASE WHEN s.SerialNo = count(*) OVER ()
                THEN CAST(sum(hashint8extended(s.BillRow, s.GoodsRow + s.SerialNo * CAST(4294967296 AS bigint))) OVER () AS text)
           END
    FROM (SELECT CAST(row_number() OVER (ORDER BY lower(CAST(b.GoodsCode AS text)), a.CGoodsNo) AS integer) AS SerialNo,
                 a.CGoodsNo,
                 b.GoodsCode, b.GoodsName, b.BaseUnit, b.Model, b.BarCode, a.Quantity AS Unit,
                 coalesce(b.CostPrice, 0) AS CostPrice, CAST(CAST(a.xmin AS text) AS bigint) AS BillRow,
                 coalesce(CAST(CAST(b.xmin AS text) AS bigint), 0) AS GoodsRow
          FROM JBGoodsCombine a LEFT JOIN JBGoods b ON a.CGoodsNo = b.GoodsNo
          WHERE a.GoodsNo = $1
          ORDER BY lower(CAST(b.GoodsCode AS text)), a.CGoodsNo) s
$$;

-- The save of a new manufacturing order freshly filled: its lines are its
-- product's components times its quantity as stored, written in one
-- statement when they are still those of the fill (its stamp), not sent
-- back from the client line by line. Stored: they were (else nothing is
-- written, and the holder stores the lines it holds); TakeQuantity and
-- UsedQty: what the lines were given of the counters the save leaves.
CREATE FUNCTION P_SCManuOrderFill(OrderNo citext, Stamp text, OUT Stored boolean, OUT TakeQuantity numeric,
                                  OUT UsedQty numeric)
LANGUAGE plpgsql AS $$
#variable_conflict use_column
BEGIN
    WITH s AS MATERIALIZED (
        SELECT o.OrderNo AS No, c.*
        FROM SCManuOrder o CROSS JOIN LATERAL P_SCManuOrderComponents(o.GoodsNo, o.Quantity) c
        WHERE o.OrderNo = P_SCManuOrderFill.OrderNo
    ), same AS (
        SELECT coalesce(max(s.Stamp), '') = coalesce(P_SCManuOrderFill.Stamp, '') AS yes FROM s
    ), stored AS (
        INSERT INTO SCManuOrderDetail (OrderNo, SerialNo, GoodsNo, GoodsCode, GoodsName, BarCode, Model, BaseUnit,
                                       CKPrice, Quantity)
        SELECT s.No, s.SerialNo, s.CGoodsNo, s.GoodsCode, s.GoodsName, s.BarCode, s.Model, s.BaseUnit, s.CostPrice,
               s.Quantity
        FROM s, same WHERE same.yes
        RETURNING SCManuOrderDetail.TakeQuantity, SCManuOrderDetail.UsedQty
    )
    SELECT same.yes, (SELECT min(x.TakeQuantity) FROM stored x), (SELECT min(x.UsedQty) FROM stored x)
    INTO Stored, TakeQuantity, UsedQty FROM same;
END $$;
