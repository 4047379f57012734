-- Demand planning: the main warehouse's stock counts for planning, and a
-- client ordered sixty gift sets for delivery in three weeks, more than the
-- stock and the plan and order in production cover, so the consolidation
-- wizard suggests a plan.
UPDATE JBStore SET MrpFlag = 1 WHERE StoreNo = '1111000001';
DO $$
DECLARE
    x text;
BEGIN
    x := pg_temp.trade('XSOrder', 3, 1, '1111000005', '1111000001', 0, NULL, 0, '003', '0040:60:168');
    UPDATE XSOrder SET DeliveryDate = (current_date + 21)::timestamp WHERE OrderNo = x;
END $$;
