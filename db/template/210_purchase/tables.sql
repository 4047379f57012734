-- Purchase orders and returns: a return line keeps what of it was returned
-- again, as an order line does.
ALTER TABLE JHReOrderDetail ADD COLUMN ReturnQty numeric(18,4);
