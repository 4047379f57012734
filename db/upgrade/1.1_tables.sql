-- Version 1.1: texts are lowered without ICU, the set's database lowering
-- through libc's C.UTF-8 (the upgrade moves a set made before into such a
-- database first). The keys the program makes and compares (the "...No"
-- columns, document numbers and the account and run keys) take the
-- database's order, code point by code point; names and other texts sort by
-- pinyin through the ICU collation "zh-x-icu" of their columns; the
-- operators' password hashes compare byte by byte. Views depending on the
-- columns are set aside and made again as they were; indexes on the columns
-- are rebuilt with them.
-- A key lowered as citext lowers it, from a column of either collation;
-- the indexes on lowered keys are made again with it below.
DROP INDEX IF EXISTS CKCurrStore_GoodsKey;
DROP INDEX IF EXISTS SCMrpPlanBala_RunKey;
-- include: 005_keys.sql
-- The kinds of documents and movements the ledgers name.
-- include: 190_documents/kinds.sql
DO $upgrade$
DECLARE
    r record;
BEGIN
    CREATE TEMP TABLE hv_views ON COMMIT DROP AS
    WITH RECURSIVE v AS (
        SELECT c.oid, c.relname, 0 AS depth FROM pg_class c
        WHERE c.relnamespace = 'public'::regnamespace AND c.relkind = 'v'
        UNION ALL
        SELECT d.oid, d.relname, v.depth + 1
        FROM v JOIN pg_depend p ON p.refobjid = v.oid AND p.classid = 'pg_rewrite'::regclass
        JOIN pg_rewrite w ON w.oid = p.objid
        JOIN pg_class d ON d.oid = w.ev_class AND d.oid <> v.oid AND d.relkind = 'v'
    )
    SELECT v.relname, max(v.depth) AS depth, pg_get_viewdef(v.oid) AS def FROM v GROUP BY v.oid, v.relname;
    FOR r IN SELECT relname FROM hv_views ORDER BY depth DESC LOOP
        EXECUTE format('DROP VIEW IF EXISTS %I', r.relname);
    END LOOP;

    -- The lowered goods key, made again on the converted column below.
    DROP INDEX IF EXISTS CKCurrStore_GoodsKey;

    FOR r IN
        SELECT c.relname, string_agg(format('ALTER COLUMN %I TYPE %s COLLATE %I', a.attname,
                                            format_type(a.atttypid, a.atttypmod), k.coll), ', ') AS alters
        FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid
        CROSS JOIN LATERAL (
            SELECT CASE WHEN a.atttypid = 'text'::regtype THEN 'C'
                        WHEN a.attname LIKE '%no' AND a.attname NOT IN ('bankno', 'postno', 'preno')
                          OR a.attname IN ('repaytype', 'inrepaytype', 'outrepaytype', 'dockey', 'runkey',
                                           'saleorder', 'orderkind', 'movekind', 'ledger')
                        THEN 'default' ELSE 'zh-x-icu' END AS coll) k
        WHERE c.relnamespace = 'public'::regnamespace AND c.relkind = 'r' AND a.attnum > 0 AND NOT a.attisdropped
          AND a.atttypid IN ('citext'::regtype, 'text'::regtype)
          AND a.attcollation <> to_regcollation(quote_ident(k.coll))
        GROUP BY c.relname
    LOOP
        EXECUTE format('ALTER TABLE %I %s', r.relname, r.alters);
    END LOOP;

    CREATE INDEX CKCurrStore_GoodsKey ON CKCurrStore (KeyText(GoodsNo::text));
    -- Goods are looked up by their key through a hash too, packed full.
    DROP INDEX IF EXISTS JBGoods_GoodsHash;
    CREATE INDEX JBGoods_GoodsHash ON JBGoods USING hash (GoodsNo) WITH (fillfactor = 100);
    -- The planning rows' goods are hashed and their run keys lowered.
    DROP INDEX IF EXISTS SCMrpPlanBala_Goods;
    DROP INDEX IF EXISTS SCMrpPlanBala_RunKey;
    CREATE INDEX SCMrpPlanBala_Goods ON SCMrpPlanBala USING hash (GoodsNo);
    CREATE INDEX SCMrpPlanBala_RunKey ON SCMrpPlanBala (KeyText(RunKey));

    FOR r IN SELECT relname, def FROM hv_views ORDER BY depth LOOP
        EXECUTE format('CREATE VIEW %I AS %s', r.relname, r.def);
    END LOOP;
END
$upgrade$;

-- The delivery notes the day-ends store (new in 1.1), so that none is
-- un-audited or reversed on its own: those of the day-ends before the
-- upgrade are known by the retail client, the retail account, their receipt
-- and the text the day-end wrote in either build (compared as the note's
-- number it names is, byte by byte).
CREATE TABLE IF NOT EXISTS QTDayEndNote (
    OrderNo citext PRIMARY KEY
);
INSERT INTO QTDayEndNote (OrderNo)
SELECT n.OrderNo FROM CKXSCheck n
WHERE n.ClientNo = '0' AND n.RePayType = '003' AND coalesce(n.XSReceiveOrderNO, '') <> ''
  AND n.Memo COLLATE "C" IN ('由(零售)单《日结》的方式生成',
                 'The bill is generated from Sales Order(POS)''' || n.OrderNo || '''',
                 'The bill is generated from Sales Return Order(POS)''' || n.OrderNo || '''')
ON CONFLICT DO NOTHING;

-- A card its top-ups or the till's sales name keeps its number (its save
-- refuses a new one, P_QTCardSaveLock): top-ups no longer follow a new
-- number, and the save finds the sales paid by a card.
ALTER TABLE QTADDCardAmount DROP CONSTRAINT IF EXISTS qtaddcardamount_cardscode_fkey,
    ADD CONSTRAINT qtaddcardamount_cardscode_fkey FOREIGN KEY (CardsCode) REFERENCES QTCards (CardsCode);
CREATE INDEX IF NOT EXISTS QTSaleORder_Card ON QTSaleORder (CardsCode) WHERE coalesce(CardsCode, '') <> '';

-- A purchase or sales line finds its header by the number's bytes
-- (V_CKMovement), a few goods' lines through these.
CREATE INDEX IF NOT EXISTS CKJHCheck_OrderBytes ON CKJHCheck ((CAST(OrderNo AS text)));
CREATE INDEX IF NOT EXISTS CKXSCheck_OrderBytes ON CKXSCheck ((CAST(OrderNo AS text)));
-- A transfer's lines by their number's bytes (the moves of one transfer).
CREATE INDEX IF NOT EXISTS CWBankDetail_OrderBytes ON CWBankDetail USING hash (CAST(OrderNo AS text));

-- A stored-value card's opening balance, which a rebuild keeping opening
-- data keeps and the books check counts.
ALTER TABLE QTCards ADD COLUMN IF NOT EXISTS PreAmount numeric(18,4) DEFAULT 0;
