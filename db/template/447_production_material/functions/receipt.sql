-- The finished-goods receipt's counters on its manufacturing order, in the
-- receipt's audit, un-audit or reversal: the received quantity moves on the
-- order's InStoreQty (AddFlag 0 adds, 1 takes back; a reversal's copy
-- carries negated figures), an order received in full is completed
-- (InAllFlag 1, never cleared here), and each line's consumed quantity
-- moves on the UsedQty of the order line it names. Lines is a JSON array of
-- {"serial", "qty"}; a line without serial names no order line. The
-- order's row is locked before anything is read.
CREATE FUNCTION P_UpdateManuReceipt(OrderNo citext, Quantity double precision, Lines jsonb, AddFlag integer)
RETURNS void LANGUAGE plpgsql AS $$
#variable_conflict use_variable
DECLARE
    v_Sign numeric;
    v_Serial integer;
BEGIN
    IF AddFlag IS DISTINCT FROM 0 AND AddFlag IS DISTINCT FROM 1 THEN
        RAISE EXCEPTION 'manufacturing receipt with AddFlag %', AddFlag USING ERRCODE = 'HV003';
    END IF;
    IF coalesce(OrderNo, '') = '' THEN
        RETURN;
    END IF;
    v_Sign := CASE WHEN AddFlag = 1 THEN -1 ELSE 1 END;
    PERFORM 1 FROM SCManuOrder m WHERE m.OrderNo = P_UpdateManuReceipt.OrderNo FOR UPDATE;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'manufacturing order "%" does not exist', OrderNo USING ERRCODE = 'HV002';
    END IF;
    UPDATE SCManuOrder m
    SET InStoreQty = coalesce(m.InStoreQty, 0) + v_Sign * CAST(coalesce(Quantity, 0) AS numeric)
    WHERE m.OrderNo = P_UpdateManuReceipt.OrderNo;
    UPDATE SCManuOrder m SET InAllFlag = 1
    WHERE m.OrderNo = P_UpdateManuReceipt.OrderNo AND coalesce(m.InStoreQty, 0) >= coalesce(m.Quantity, 0);
    SELECT l.serial INTO v_Serial
    FROM P_ManuMoves((SELECT jsonb_agg(e.v || jsonb_build_object('no', OrderNo))
                      FROM jsonb_array_elements(coalesce(Lines, '[]')) AS e(v)
                      WHERE e.v->>'serial' IS NOT NULL), AddFlag) l
    WHERE NOT EXISTS (SELECT 1 FROM SCManuOrderDetail d
                      WHERE d.OrderNo = P_UpdateManuReceipt.OrderNo AND d.SerialNo = l.serial)
    ORDER BY l.serial LIMIT 1;
    IF FOUND THEN
        RAISE EXCEPTION 'line % of order "%" does not exist', v_Serial, OrderNo USING ERRCODE = 'HV002';
    END IF;
    UPDATE SCManuOrderDetail d SET UsedQty = coalesce(d.UsedQty, 0) + l.move
    FROM P_ManuMoves((SELECT jsonb_agg(e.v || jsonb_build_object('no', OrderNo))
                      FROM jsonb_array_elements(coalesce(Lines, '[]')) AS e(v)
                      WHERE e.v->>'serial' IS NOT NULL), AddFlag) l
    WHERE d.OrderNo = P_UpdateManuReceipt.OrderNo AND d.SerialNo = l.serial;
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
