-- Stock, cost and order progress: the only writers of CKCurrStore.Quantity,
-- of the goods' cost price and of the progress columns of order lines.
-- Each locks the rows it decides on before reading them, so two
-- workstations posting the same goods or order line queue up instead of
-- both passing a check. They raise with these states, which the client
-- turns into its own messages:
--   HV001  no warehouse (or no goods) given for a stock movement
--   HV002  the order line or goods named does not exist
--   HV003  a flag outside its values

-- Moves the goods' stock in the warehouse: in (InOutFlag 0) or out (1) by
-- Quantity. A movement that lowers the stock below zero answers ReturnMsg 1;
-- with NegInFlag 1 it is then not applied, with NegInFlag 0 it is. Raising
-- the stock is never refused. ReturnQty is the stock after the call.
CREATE FUNCTION P_InOutCurrStock(GoodsNo citext, StoreNo citext, Quantity double precision, NegInFlag integer,
                                 InOutFlag integer, OUT ReturnMsg integer, OUT ReturnQty double precision)
LANGUAGE plpgsql AS $$
#variable_conflict use_column
DECLARE
    v_Goods citext := P_InOutCurrStock.GoodsNo;
    v_Store citext := P_InOutCurrStock.StoreNo;
    v_Move numeric := coalesce(P_InOutCurrStock.Quantity, 0)::numeric;
    v_Now numeric;
    v_Cost numeric;
BEGIN
    IF coalesce(v_Store, '') = '' OR coalesce(v_Goods, '') = '' THEN
        RAISE EXCEPTION 'stock movement of goods "%" without a warehouse or goods', v_Goods USING ERRCODE = 'HV001';
    END IF;
    IF P_InOutCurrStock.InOutFlag NOT IN (0, 1) OR P_InOutCurrStock.NegInFlag NOT IN (0, 1) THEN
        RAISE EXCEPTION 'stock movement with InOutFlag % and NegInFlag %', P_InOutCurrStock.InOutFlag,
            P_InOutCurrStock.NegInFlag USING ERRCODE = 'HV003';
    END IF;
    IF P_InOutCurrStock.InOutFlag = 1 THEN
        v_Move := -v_Move;
    END IF;

    INSERT INTO CKCurrStore (StoreNo, GoodsNo, Quantity, CostPrice, Amount)
    SELECT v_Store, g.GoodsNo, 0, g.CostPrice, 0 FROM JBGoods g WHERE g.GoodsNo = v_Goods
    ON CONFLICT ON CONSTRAINT ckcurrstore_pkey DO NOTHING;
    SELECT coalesce(c.Quantity, 0), c.CostPrice INTO v_Now, v_Cost
    FROM CKCurrStore c WHERE c.StoreNo = v_Store AND c.GoodsNo = v_Goods FOR UPDATE;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'goods "%" do not exist', v_Goods USING ERRCODE = 'HV002';
    END IF;

    ReturnMsg := 0;
    IF v_Move < 0 AND v_Now + v_Move < 0 THEN
        ReturnMsg := 1;
        IF P_InOutCurrStock.NegInFlag = 1 THEN
            ReturnQty := v_Now;
            RETURN;
        END IF;
    END IF;
    UPDATE CKCurrStore c SET Quantity = v_Now + v_Move, Amount = round((v_Now + v_Move) * coalesce(v_Cost, 0), 4)
    WHERE c.StoreNo = v_Store AND c.GoodsNo = v_Goods
    RETURNING c.Quantity INTO v_Now;
    ReturnQty := v_Now;
END $$;

-- Folds a movement of BuyQty at BuyPrice (InOutFlag 0 in, 1 out) into the
-- goods' moving-average cost, over the stock of every warehouse before the
-- movement. Called before the line's stock movement.
CREATE FUNCTION P_UpdateCostPrice(GoodsNo citext, BuyQty double precision, BuyPrice double precision,
                                  InOutFlag integer)
RETURNS void LANGUAGE plpgsql AS $$
#variable_conflict use_column
DECLARE
    v_Goods citext := P_UpdateCostPrice.GoodsNo;
    v_Qty numeric := coalesce(P_UpdateCostPrice.BuyQty, 0)::numeric;
    v_Price numeric := coalesce(P_UpdateCostPrice.BuyPrice, 0)::numeric;
    v_Cost numeric;
    v_Stock numeric;
    v_New numeric;
BEGIN
    IF P_UpdateCostPrice.InOutFlag NOT IN (0, 1) THEN
        RAISE EXCEPTION 'cost update with InOutFlag %', P_UpdateCostPrice.InOutFlag USING ERRCODE = 'HV003';
    END IF;
    IF P_UpdateCostPrice.InOutFlag = 1 THEN
        v_Qty := -v_Qty;
    END IF;
    -- The goods row first, then its stock rows: every cost update takes
    -- them in this order.
    SELECT coalesce(g.CostPrice, 0) INTO v_Cost FROM JBGoods g WHERE g.GoodsNo = v_Goods FOR UPDATE;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'goods "%" do not exist', v_Goods USING ERRCODE = 'HV002';
    END IF;
    SELECT coalesce(sum(s.Quantity), 0) INTO v_Stock
    FROM (SELECT c.Quantity FROM CKCurrStore c WHERE c.GoodsNo = v_Goods FOR UPDATE) s;

    IF v_Stock > 0 AND v_Stock + v_Qty > 0 THEN
        v_New := (v_Stock * v_Cost + v_Qty * v_Price) / (v_Stock + v_Qty);
    ELSIF v_Stock <= 0 AND v_Qty > 0 THEN
        v_New := v_Price;
    ELSE
        RETURN;
    END IF;
    v_New := round(v_New, 6);
    UPDATE JBGoods g SET CostPrice = v_New WHERE g.GoodsNo = v_Goods;
    UPDATE CKCurrStore c SET CostPrice = v_New, Amount = round(coalesce(c.Quantity, 0) * v_New, 4)
    WHERE c.GoodsNo = v_Goods;
END $$;

-- Adds (AddFlag 0) or takes back (1) Quantity on the progress of an order
-- line: JXFlag 0 purchase order and 1 purchase return (InStoreQty), 2 sales
-- order and 3 sales return (OutStoreQty). The document is finished when
-- every line has come as far as its quantity.
CREATE FUNCTION P_UpdateJXOrderFinishi(OrderNo citext, SerialNo integer, Quantity double precision,
                                       AddFlag integer, JXFlag integer)
RETURNS void LANGUAGE plpgsql AS $$
#variable_conflict use_variable
DECLARE
    v_No citext := P_UpdateJXOrderFinishi.OrderNo;
    v_Serial integer := P_UpdateJXOrderFinishi.SerialNo;
    v_Move numeric := coalesce(P_UpdateJXOrderFinishi.Quantity, 0)::numeric;
    v_Open boolean;
BEGIN
    IF P_UpdateJXOrderFinishi.JXFlag IS NULL OR P_UpdateJXOrderFinishi.JXFlag NOT IN (0, 1, 2, 3) THEN
        RAISE EXCEPTION 'order progress with JXFlag %', P_UpdateJXOrderFinishi.JXFlag USING ERRCODE = 'HV003';
    END IF;
    IF P_UpdateJXOrderFinishi.AddFlag = 1 THEN
        v_Move := -v_Move;
    ELSIF P_UpdateJXOrderFinishi.AddFlag IS DISTINCT FROM 0 THEN
        RAISE EXCEPTION 'order progress with AddFlag %', P_UpdateJXOrderFinishi.AddFlag USING ERRCODE = 'HV003';
    END IF;

    -- Static statements per kind, so their plans are kept between the
    -- calls of one posting. The master row first: two notes of one order
    -- queue up here.
    CASE P_UpdateJXOrderFinishi.JXFlag
    WHEN 0 THEN
        PERFORM 1 FROM JHOrder m WHERE m.OrderNo = v_No FOR UPDATE;
        UPDATE JHOrderDetail d SET InStoreQty = coalesce(d.InStoreQty, 0) + v_Move
        WHERE d.OrderNo = v_No AND d.SerialNo = v_Serial;
        IF NOT FOUND THEN
            RAISE EXCEPTION 'line % of order "%" does not exist', v_Serial, v_No USING ERRCODE = 'HV002';
        END IF;
        v_Open := EXISTS (SELECT 1 FROM JHOrderDetail d WHERE d.OrderNo = v_No
                          AND abs(coalesce(d.InStoreQty, 0)) < abs(coalesce(d.Quantity, 0)));
        UPDATE JHOrder m SET FinishFlag = CASE WHEN v_Open THEN 0 ELSE 1 END WHERE m.OrderNo = v_No;
    WHEN 1 THEN
        PERFORM 1 FROM JHReOrder m WHERE m.OrderNo = v_No FOR UPDATE;
        UPDATE JHReOrderDetail d SET InStoreQty = coalesce(d.InStoreQty, 0) + v_Move
        WHERE d.OrderNo = v_No AND d.SerialNo = v_Serial;
        IF NOT FOUND THEN
            RAISE EXCEPTION 'line % of order "%" does not exist', v_Serial, v_No USING ERRCODE = 'HV002';
        END IF;
        v_Open := EXISTS (SELECT 1 FROM JHReOrderDetail d WHERE d.OrderNo = v_No
                          AND abs(coalesce(d.InStoreQty, 0)) < abs(coalesce(d.Quantity, 0)));
        UPDATE JHReOrder m SET FinishFlag = CASE WHEN v_Open THEN 0 ELSE 1 END WHERE m.OrderNo = v_No;
    WHEN 2 THEN
        PERFORM 1 FROM XSOrder m WHERE m.OrderNo = v_No FOR UPDATE;
        UPDATE XSOrderDetail d SET OutStoreQty = coalesce(d.OutStoreQty, 0) + v_Move
        WHERE d.OrderNo = v_No AND d.SerialNo = v_Serial;
        IF NOT FOUND THEN
            RAISE EXCEPTION 'line % of order "%" does not exist', v_Serial, v_No USING ERRCODE = 'HV002';
        END IF;
        v_Open := EXISTS (SELECT 1 FROM XSOrderDetail d WHERE d.OrderNo = v_No
                          AND abs(coalesce(d.OutStoreQty, 0)) < abs(coalesce(d.Quantity, 0)));
        UPDATE XSOrder m SET FinishFlag = CASE WHEN v_Open THEN 0 ELSE 1 END WHERE m.OrderNo = v_No;
    ELSE
        PERFORM 1 FROM XSReOrder m WHERE m.OrderNo = v_No FOR UPDATE;
        UPDATE XSReOrderDetail d SET OutStoreQty = coalesce(d.OutStoreQty, 0) + v_Move
        WHERE d.OrderNo = v_No AND d.SerialNo = v_Serial;
        IF NOT FOUND THEN
            RAISE EXCEPTION 'line % of order "%" does not exist', v_Serial, v_No USING ERRCODE = 'HV002';
        END IF;
        v_Open := EXISTS (SELECT 1 FROM XSReOrderDetail d WHERE d.OrderNo = v_No
                          AND abs(coalesce(d.OutStoreQty, 0)) < abs(coalesce(d.Quantity, 0)));
        UPDATE XSReOrder m SET FinishFlag = CASE WHEN v_Open THEN 0 ELSE 1 END WHERE m.OrderNo = v_No;
    END CASE;
END $$;

-- Adds (AddFlag 0) or takes back (1) Quantity on the issued quantity of a
-- manufacturing-order line.
CREATE FUNCTION P_UpdateManuFinishi(OrderNo citext, SerialNo integer, Quantity double precision, AddFlag integer)
RETURNS void LANGUAGE plpgsql AS $$
#variable_conflict use_column
DECLARE
    v_Move numeric := coalesce(P_UpdateManuFinishi.Quantity, 0)::numeric;
BEGIN
    IF P_UpdateManuFinishi.AddFlag = 1 THEN
        v_Move := -v_Move;
    ELSIF P_UpdateManuFinishi.AddFlag IS DISTINCT FROM 0 THEN
        RAISE EXCEPTION 'manufacturing progress with AddFlag %', P_UpdateManuFinishi.AddFlag USING ERRCODE = 'HV003';
    END IF;
    PERFORM 1 FROM SCManuOrder m WHERE m.OrderNo = P_UpdateManuFinishi.OrderNo FOR UPDATE;
    UPDATE SCManuOrderDetail d SET TakeQuantity = coalesce(d.TakeQuantity, 0) + v_Move
    WHERE d.OrderNo = P_UpdateManuFinishi.OrderNo AND d.SerialNo = P_UpdateManuFinishi.SerialNo;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'line % of manufacturing order "%" does not exist', P_UpdateManuFinishi.SerialNo,
            P_UpdateManuFinishi.OrderNo USING ERRCODE = 'HV002';
    END IF;
END $$;
