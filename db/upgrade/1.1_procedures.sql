-- Version 1.1: the functions that compared keys through lower-case
-- expressions compare the key columns themselves; the cash-and-bank ledger
-- reads the movements once; the stock movements are one plan node.
DROP FUNCTION IF EXISTS AccountLedgerOpening(citext[], timestamp, timestamp);
-- include: 425_bom/functions/bom.sql
-- include: 460_finance/functions/posting.sql
-- include: 600_reports/functions/movements.sql
-- include: 640_reports_finance/functions/lines.sql
-- What the release no longer has.
DROP FUNCTION IF EXISTS JXCOrderTypeEn(text), CKMovementTypeName(text, integer);
