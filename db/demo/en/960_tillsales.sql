-- The English build's day-end writes its own texts; the till's rows carry
-- the cashiers' English names.
CREATE OR REPLACE FUNCTION pg_temp.demo_english() RETURNS integer LANGUAGE sql AS $$ SELECT 1 $$;
UPDATE QTSaleORder s SET Operator = c.CashierName FROM QTCashier c WHERE c.CashierNo = s.CashierNo;
