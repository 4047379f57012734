-- Version 1.1: the functions that compared keys through lower-case
-- expressions compare the key columns themselves; the cash-and-bank ledger
-- reads the movements once; the stock movements are one plan node; the
-- postings lock in the one order, top-ups, day-ends, client shares and
-- production keep their limits under the lock, and the books check knows
-- the new balances. Every function file of the release that changed since
-- 1.0 is taken whole, in the template's order.
DROP FUNCTION IF EXISTS AccountLedgerOpening(citext[], timestamp, timestamp);
-- The settlement-account moves of every document are V_AccountMove now.
DROP VIEW IF EXISTS V_CWAccountMove;
-- The ledgers' rows carry their kind codes; the captions are a table's.
DROP FUNCTION IF EXISTS QryAccountDetail(timestamp, timestamp, text, text, integer);
DROP FUNCTION IF EXISTS AccountLedgerTypeName(text, integer);
DROP FUNCTION IF EXISTS QryPayDetail, QryRecDetail, PartnerLedgerDetail, PartnerLedgerTypeName;
-- include: 010_system/functions/AddDefaultGridReport.sql
-- include: 010_system/functions/AddDefaultReport.sql
-- include: 010_system/functions/AddFilterField.sql
-- The stock posting's types are made again with it: the functions of other
-- files that take them come back with their files below.
-- include: 200_posting.sql
-- include: 400_stock/functions/cost_memo.sql
-- include: 420_stocktaking/functions/stocktake.sql
-- include: 425_bom/functions/bom.sql
-- include: 440_costing/functions/costing.sql
-- include: 445_production/functions/demand.sql
-- include: 445_production/functions/planning.sql
-- include: 447_production_material/functions/receipt.sql
-- include: 450_payments/functions/views.sql
-- A transfer's lines carry its number in the header's bytes, those saved
-- before too, so that the moves join them byte by byte.
DROP TRIGGER IF EXISTS CWBankDetail_HeaderNo ON CWBankDetail;
DROP TRIGGER IF EXISTS CWBank_LinesNo ON CWBank;
-- include: 460_finance/functions/numbers.sql
UPDATE CWBankDetail d SET OrderNo = h.OrderNo FROM CWBank h
WHERE h.OrderNo = d.OrderNo AND CAST(d.OrderNo AS text) <> CAST(h.OrderNo AS text);
-- include: 460_finance/functions/posting.sql
-- include: 540_crm/functions/share_move.sql
-- include: 550_frontdesk/functions/TopUp.sql
-- include: 555_dayend/functions/dayend.sql
-- include: 600_reports/functions/movements.sql
-- include: 610_reports_purchasing/functions/lines.sql
-- include: 630_reports_ledgers/functions/ledgers.sql
-- include: 640_reports_finance/functions/lines.sql
-- include: 980_checks/functions/books.sql
-- include: 991_used_flag.sql
-- What the release no longer has.
DROP FUNCTION IF EXISTS JXCOrderTypeEn(text), CKMovementTypeName(text, integer);
DROP FUNCTION IF EXISTS P_KHChangeClientOperator(text, text, text, text, text, boolean, text, text, text);
-- The default print templates are renewed by version 1.2's scripts.
