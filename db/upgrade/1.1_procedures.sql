-- Version 1.1: the functions that compared keys through lower-case
-- expressions compare the key columns themselves; the cash-and-bank ledger
-- reads the movements once; the stock movements are one plan node.
DROP FUNCTION IF EXISTS AccountLedgerOpening(citext[], timestamp, timestamp);
-- The settlement-account moves of every document are V_AccountMove now.
DROP VIEW IF EXISTS V_CWAccountMove;
-- The ledgers' rows carry their kind codes; the captions are a table's.
DROP FUNCTION IF EXISTS QryAccountDetail(timestamp, timestamp, text, text, integer);
DROP FUNCTION IF EXISTS AccountLedgerTypeName(text, integer);
DROP FUNCTION IF EXISTS QryPayDetail, QryRecDetail, PartnerLedgerDetail, PartnerLedgerTypeName;
-- include: 425_bom/functions/bom.sql
-- include: 460_finance/functions/posting.sql
-- include: 600_reports/functions/movements.sql
-- include: 640_reports_finance/functions/lines.sql
-- include: 630_reports_ledgers/functions/ledgers.sql
-- What the release no longer has.
DROP FUNCTION IF EXISTS JXCOrderTypeEn(text), CKMovementTypeName(text, integer);
