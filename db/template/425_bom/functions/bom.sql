-- Bills of materials: JBGoodsCombine (100_masterdata) holds one level per
-- parent; these functions walk the levels. Nothing is kept between calls,
-- so workstations expanding at the same time each get their own tree. A
-- goods met again on its own path (a cycle stored before the save check
-- existed, or written by hand) is shown once more, marked, and not walked
-- again; the depth is bounded besides.

-- Each parent's components in the order the windows show them, numbered
-- from 1 among their siblings.
CREATE VIEW V_BomRow AS
SELECT c.GoodsNo, c.CGoodsNo, c.Quantity, c.LoseRate,
       CAST(row_number() OVER (PARTITION BY c.GoodsNo ORDER BY g.GoodsCode, c.CGoodsNo) AS integer) AS Pos
FROM JBGoodsCombine c LEFT JOIN JBGoods g ON g.GoodsNo = c.CGoodsNo;

-- The whole structure of every parent whose code and name contain the two
-- filters (empty or null: any), depth first, one row per node in tree
-- order: Level 0 for a parent, L its level code ("0" and the node's index
-- in the whole tree for a parent, the position among its siblings for a
-- component), Quantity per one of its parent, TotalQuantity per one of the
-- top parent, ShowName the name indented by level for printing.
CREATE FUNCTION Expand(pGoodsCode text, pGoodsName text)
RETURNS TABLE (Serial integer, RootNo citext, Level integer, L text, ParentNo citext, GoodsNo citext,
               GoodsCode citext, GoodsName citext, ShowName text, Model citext, BaseUnit citext, Quantity numeric,
               TotalQuantity numeric, LoseRate numeric, Cycle smallint)
LANGUAGE sql STABLE AS $$
WITH RECURSIVE roots AS (
    SELECT p.GoodsNo, CAST(row_number() OVER (ORDER BY g.GoodsCode, p.GoodsNo) AS integer) AS idx
    FROM (SELECT DISTINCT c.GoodsNo FROM JBGoodsCombine c) p
    JOIN JBGoods g ON g.GoodsNo = p.GoodsNo
    WHERE strpos(g.GoodsCode, CAST(coalesce(pGoodsCode, '') AS citext)) > 0
      AND strpos(g.GoodsName, CAST(coalesce(pGoodsName, '') AS citext)) > 0
), b AS MATERIALIZED (
    -- The places numbered once: a level joining the view would number
    -- every parent's components again.
    SELECT * FROM V_BomRow
), tree AS (
    SELECT r.GoodsNo AS RootNo, 0 AS Level, 0 AS Pos, r.GoodsNo AS ParentNo, r.GoodsNo, CAST(NULL AS numeric) AS Quantity,
           CAST(1 AS numeric) AS TotalQuantity, CAST(NULL AS numeric) AS LoseRate, ARRAY[r.GoodsNo] AS Path,
           ARRAY[r.idx] AS Sort, false AS Cycle
    FROM roots r
    UNION ALL
    SELECT t.RootNo, t.Level + 1, b.Pos, t.GoodsNo, b.CGoodsNo, CAST(b.Quantity AS numeric), t.TotalQuantity * b.Quantity,
           CAST(b.LoseRate AS numeric),
           t.Path || b.CGoodsNo, t.Sort || b.Pos, b.CGoodsNo = ANY (t.Path)
    FROM tree t JOIN b ON b.GoodsNo = t.GoodsNo
    WHERE NOT t.Cycle AND t.Level < 64
), ordered AS (
    SELECT t.*, CAST(row_number() OVER (ORDER BY t.Sort) AS integer) AS Serial FROM tree t
)
SELECT o.Serial, o.RootNo, o.Level,
       CASE WHEN o.Level = 0 THEN '0' || (o.Serial - 1) ELSE CAST(o.Pos AS text) END,
       o.ParentNo, o.GoodsNo, g.GoodsCode, g.GoodsName, repeat('    ', o.Level) || coalesce(g.GoodsName, ''),
       g.Model, g.BaseUnit, o.Quantity, CAST(o.TotalQuantity AS numeric(18,4)), o.LoseRate, CAST(CASE WHEN o.Cycle THEN 1 ELSE 0 END AS smallint)
FROM ordered o LEFT JOIN JBGoods g ON g.GoodsNo = o.GoodsNo
ORDER BY o.Serial
$$;

-- The first of Components (in their order) that would make GoodsNo part of
-- itself: the goods itself, or one whose stored structure reaches it. The
-- goods' own rows are left out, as a save replaces them. Null: none.
CREATE FUNCTION BomCycleComponent(pGoodsNo citext, pComponents citext[])
RETURNS citext LANGUAGE sql STABLE AS $$
WITH RECURSIVE reach AS (
    SELECT c.v AS Start, c.v AS GoodsNo FROM unnest(pComponents) WITH ORDINALITY AS c(v, n)
    UNION
    SELECT r.Start, b.CGoodsNo FROM reach r JOIN JBGoodsCombine b ON b.GoodsNo = r.GoodsNo
    WHERE b.GoodsNo <> pGoodsNo
)
SELECT c.v FROM unnest(pComponents) WITH ORDINALITY AS c(v, n)
WHERE EXISTS (SELECT 1 FROM reach r WHERE r.Start = c.v AND r.GoodsNo = pGoodsNo)
ORDER BY c.n LIMIT 1
$$;

-- The one lock every save of a component list queues on, until its
-- transaction ends: two lists saved at the same time cannot make a cycle
-- between them, and the same parent ends with one whole list. A save takes
-- it before any goods lock (the lock order of 200_posting).
CREATE FUNCTION P_LockBomLists() RETURNS void LANGUAGE sql AS $$
    SELECT pg_advisory_xact_lock(hashtext('JBGoodsCombine'));
$$;

-- Replaces the components of GoodsNo by Rows, a JSON array of {"goods",
-- "qty", "lose"}, inside the caller's transaction and under the lock of
-- P_LockBomLists. Returns the first component that would make the goods
-- part of itself (nothing written then), else null.
CREATE FUNCTION P_SaveBom(pGoodsNo citext, pRows jsonb)
RETURNS citext LANGUAGE plpgsql AS $$
DECLARE
    v_Parts citext[];
    v_Bad citext;
BEGIN
    PERFORM P_LockBomLists();
    SELECT coalesce(array_agg(CAST(e.v->>'goods' AS citext) ORDER BY e.n), '{}') INTO v_Parts
    FROM jsonb_array_elements(coalesce(pRows, '[]')) WITH ORDINALITY AS e(v, n);
    v_Bad := BomCycleComponent(pGoodsNo, v_Parts);
    IF v_Bad IS NOT NULL THEN
        RETURN v_Bad;
    END IF;
    DELETE FROM JBGoodsCombine c WHERE c.GoodsNo = pGoodsNo;
    INSERT INTO JBGoodsCombine (GoodsNo, CGoodsNo, Quantity, LoseRate)
    SELECT pGoodsNo, CAST(e.v->>'goods' AS citext), coalesce(CAST(e.v->>'qty' AS numeric), 0),
           coalesce(CAST(e.v->>'lose' AS numeric), 0)
    FROM jsonb_array_elements(coalesce(pRows, '[]')) WITH ORDINALITY AS e(v, n) ORDER BY e.n;
    RETURN NULL;
END $$;

-- Where each component is used, upwards through every level: one row per
-- component and goods above it, Level 1 its direct parents, Quantity the
-- component's quantity in one of that goods.
CREATE FUNCTION BomWhereUsed()
RETURNS TABLE (GoodsNo citext, Level integer, ParentNo citext, Quantity numeric, Cycle smallint, Sort text)
LANGUAGE sql STABLE AS $$
WITH RECURSIVE up AS (
    SELECT c.CGoodsNo AS GoodsNo, 1 AS Level, c.GoodsNo AS ParentNo, CAST(c.Quantity AS numeric) AS Quantity,
           ARRAY[c.CGoodsNo, c.GoodsNo] AS Path,
           c.GoodsNo = c.CGoodsNo AS Cycle
    FROM JBGoodsCombine c
    UNION ALL
    SELECT u.GoodsNo, u.Level + 1, c.GoodsNo, u.Quantity * c.Quantity, u.Path || c.GoodsNo, c.GoodsNo = ANY (u.Path)
    FROM up u JOIN JBGoodsCombine c ON c.CGoodsNo = u.ParentNo
    WHERE NOT u.Cycle AND u.Level < 64
)
SELECT u.GoodsNo, u.Level, u.ParentNo, CAST(u.Quantity AS numeric(18,4)), CAST(CASE WHEN u.Cycle THEN 1 ELSE 0 END AS smallint),
       array_to_string(u.Path, '/')
FROM up u
$$;
