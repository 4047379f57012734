-- The finished-goods receipt's counters on its manufacturing order, in the
-- receipt's audit, un-audit or reversal: the received quantity moves on the
-- order's InStoreQty (AddFlag 0 adds, 1 takes back; a reversal's copy
-- carries negated figures), an order received in full is completed
-- (InAllFlag 1, never cleared here), and each line's consumed quantity
-- moves on the UsedQty of the order line it names. Lines is a JSON array of
-- {"serial", "qty"}; a line without serial names no order line. The
-- order's row is locked before anything is read, then its lines named, in
-- key order: issues, returns and other receipts of the order queue there.
-- A receipt adds only to an audited order (HV007 otherwise).
-- What a receipt raises stays within its limit, as stored under those
-- locks (HV006, naming the order, the goods, the quantity it would leave
-- and the limit): the order never receives more than its quantity, and a
-- line never consumes more than was issued to it net of returns.
CREATE FUNCTION P_UpdateManuReceipt(OrderNo citext, Quantity double precision, Lines jsonb, AddFlag integer)
RETURNS void LANGUAGE plpgsql AS $$
#variable_conflict use_variable
DECLARE
    v_Sign numeric;
    v_Move numeric;
    v_Moves jsonb;
    v_Serial integer;
    v_Check integer;
    o record;
BEGIN
    IF AddFlag IS DISTINCT FROM 0 AND AddFlag IS DISTINCT FROM 1 THEN
        RAISE EXCEPTION 'manufacturing receipt with AddFlag %', AddFlag USING ERRCODE = 'HV003';
    END IF;
    IF coalesce(OrderNo, '') = '' THEN
        RETURN;
    END IF;
    v_Sign := CASE WHEN AddFlag = 1 THEN -1 ELSE 1 END;
    v_Move := v_Sign * round(CAST(coalesce(Quantity, 0) AS numeric), 4);
    SELECT coalesce(m.CheckFlag, 0) INTO v_Check FROM SCManuOrder m WHERE m.OrderNo = P_UpdateManuReceipt.OrderNo
    FOR UPDATE;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'manufacturing order "%" does not exist', OrderNo USING ERRCODE = 'HV002';
    END IF;
    -- A receipt posts only against an audited order; taking one back never
    -- waits for that.
    IF AddFlag = 0 AND v_Move >= 0 AND v_Check <> 1 THEN
        RAISE EXCEPTION 'manufacturing order "%" is not audited', OrderNo USING ERRCODE = 'HV007';
    END IF;
    SELECT jsonb_agg(e.v || jsonb_build_object('no', OrderNo)) INTO v_Moves
    FROM jsonb_array_elements(coalesce(Lines, '[]')) AS e(v)
    WHERE e.v->>'serial' IS NOT NULL;
    PERFORM 1 FROM SCManuOrderDetail d
    WHERE d.OrderNo = P_UpdateManuReceipt.OrderNo AND d.SerialNo IN (SELECT l.serial FROM P_ManuMoves(v_Moves, AddFlag) l)
    ORDER BY d.SerialNo FOR UPDATE;
    SELECT l.serial INTO v_Serial
    FROM P_ManuMoves(v_Moves, AddFlag) l
    WHERE NOT EXISTS (SELECT 1 FROM SCManuOrderDetail d
                      WHERE d.OrderNo = P_UpdateManuReceipt.OrderNo AND d.SerialNo = l.serial)
    ORDER BY l.serial LIMIT 1;
    IF FOUND THEN
        RAISE EXCEPTION 'line % of order "%" does not exist', v_Serial, OrderNo USING ERRCODE = 'HV002';
    END IF;
    UPDATE SCManuOrder m
    SET InStoreQty = coalesce(m.InStoreQty, 0) + v_Move
    WHERE m.OrderNo = P_UpdateManuReceipt.OrderNo;
    UPDATE SCManuOrder m SET InAllFlag = 1
    WHERE m.OrderNo = P_UpdateManuReceipt.OrderNo AND coalesce(m.InStoreQty, 0) >= coalesce(m.Quantity, 0);
    UPDATE SCManuOrderDetail d SET UsedQty = coalesce(d.UsedQty, 0) + l.move
    FROM P_ManuMoves(v_Moves, AddFlag) l
    WHERE d.OrderNo = P_UpdateManuReceipt.OrderNo AND d.SerialNo = l.serial;
    IF v_Move > 0 THEN
        SELECT coalesce(g.GoodsName, m.GoodsName, m.GoodsNo) AS GoodsName, coalesce(m.InStoreQty, 0) AS Reached,
               coalesce(m.Quantity, 0) AS Cap INTO o
        FROM SCManuOrder m LEFT JOIN JBGoods g ON g.GoodsNo = m.GoodsNo
        WHERE m.OrderNo = P_UpdateManuReceipt.OrderNo AND coalesce(m.InStoreQty, 0) > coalesce(m.Quantity, 0);
        IF FOUND THEN
            RAISE EXCEPTION 'order "%" would receive % of % goods "%"', OrderNo, trim_scale(o.Reached),
                trim_scale(o.Cap), o.GoodsName USING ERRCODE = 'HV006';
        END IF;
    END IF;
    SELECT coalesce(g.GoodsName, d.GoodsName, d.GoodsNo) AS GoodsName, coalesce(d.UsedQty, 0) AS Reached,
           coalesce(d.TakeQuantity, 0) AS Cap INTO o
    FROM SCManuOrderDetail d
    JOIN P_ManuMoves(v_Moves, AddFlag) l ON l.serial = d.SerialNo
    LEFT JOIN JBGoods g ON g.GoodsNo = d.GoodsNo
    WHERE d.OrderNo = P_UpdateManuReceipt.OrderNo AND l.move > 0
      AND coalesce(d.UsedQty, 0) > coalesce(d.TakeQuantity, 0)
    ORDER BY d.SerialNo LIMIT 1;
    IF FOUND THEN
        RAISE EXCEPTION 'order "%" would use % of % taken goods "%"', OrderNo, trim_scale(o.Reached),
            trim_scale(o.Cap), o.GoodsName USING ERRCODE = 'HV006';
    END IF;
END $$;

-- The issue's audit draws only on manufacturing orders that are audited
-- and not completed, as stored under their locks (taken here in key order,
-- before the lines move): the first order named by Lines ({"no"}) that is
-- not, with Reason 1 not audited (or gone), 2 completed; no row when all are.
CREATE FUNCTION P_ManuOrderClosedForIssue(Lines jsonb)
RETURNS TABLE (OrderNo citext, Reason integer)
LANGUAGE plpgsql AS $$
#variable_conflict use_column
DECLARE
    v_Orders citext[];
BEGIN
    SELECT coalesce(array_agg(DISTINCT CAST(e.v->>'no' AS citext)), '{}') INTO v_Orders
    FROM jsonb_array_elements(coalesce(Lines, '[]')) AS e(v)
    WHERE coalesce(e.v->>'no', '') <> '';
    PERFORM 1 FROM SCManuOrder m WHERE m.OrderNo = ANY (v_Orders) ORDER BY m.OrderNo FOR UPDATE;
    RETURN QUERY
    SELECT n.no, CASE WHEN coalesce(m.CheckFlag, 0) <> 1 THEN 1 ELSE 2 END
    FROM unnest(v_Orders) AS n(no)
    LEFT JOIN SCManuOrder m ON m.OrderNo = n.no
    WHERE coalesce(m.CheckFlag, 0) <> 1 OR coalesce(m.InAllFlag, 0) = 1
    ORDER BY n.no LIMIT 1;
END $$;

-- The receipts fold the product into its cost at their unit cost: the cost
-- recalculation reads them beside the purchase receipts.
CREATE OR REPLACE VIEW V_CKCostReceipt AS
SELECT d.GoodsNo,
       CASE WHEN a.InOutTypeNo = 1 THEN 1 ELSE -1 END * coalesce(d.Quantity, 0) AS Quantity,
       CASE WHEN a.InOutTypeNo = 1 THEN 1 ELSE -1 END * coalesce(d.Quantity, 0) * coalesce(d.Price, 0) AS Amount
FROM CKJHCheckDetail d
JOIN CKJHCheck a ON a.OrderNo = d.OrderNo
WHERE a.CheckFlag = 1 AND d.GoodsNo IS NOT NULL AND coalesce(d.Quantity, 0) <> 0
UNION ALL
SELECT a.GoodsNo, coalesce(a.Quantity, 0), coalesce(a.Quantity, 0) * coalesce(a.CKPrice, 0)
FROM SCInStoreOrder a
WHERE a.CheckFlag = 1 AND coalesce(a.Quantity, 0) <> 0;
