-- The sales queries read a client's documents by date; the order masters
-- are already read by date (600_reports).
CREATE INDEX IF NOT EXISTS CKXSCheck_ClientNo_OrderDate ON CKXSCheck (ClientNo, OrderDate);
CREATE INDEX IF NOT EXISTS XSReceive_ClientNo_OrderDate ON XSReceive (ClientNo, OrderDate);
CREATE INDEX IF NOT EXISTS XSExpense_ClientNo_OrderDate ON XSExpense (ClientNo, OrderDate);
CREATE INDEX IF NOT EXISTS XSOrder_OrderDate ON XSOrder (OrderDate);
CREATE INDEX IF NOT EXISTS XSReOrder_OrderDate ON XSReOrder (OrderDate);
