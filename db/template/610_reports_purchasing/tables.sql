-- Indexes of the purchasing queries: the analyses and the payables read a
-- supplier's documents by date (the order lists read the orders by their
-- date index of the document list).
CREATE INDEX IF NOT EXISTS CKJHCheck_SupplierNo_OrderDate ON CKJHCheck (SupplierNo, OrderDate);
CREATE INDEX IF NOT EXISTS JHPay_SupplierNo_OrderDate ON JHPay (SupplierNo, OrderDate);
CREATE INDEX IF NOT EXISTS JHExpense_SupplierNo_OrderDate ON JHExpense (SupplierNo, OrderDate);
