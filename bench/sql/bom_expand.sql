-- The expand of bills of materials written by hand: each parent whose code
-- and name contain ${code} and ${name}, by code, then its structure depth
-- first, components in the windows' order (goods code, then key); each
-- node's level, level code, parent, names, quantity per parent and per top
-- parent, loss rate, and whether it closes a cycle (shown once, not walked).
-- The components' places are numbered once for all parents.
WITH RECURSIVE b AS MATERIALIZED (
    SELECT c.GoodsNo, c.CGoodsNo, c.Quantity, c.LoseRate,
           CAST(row_number() OVER (PARTITION BY c.GoodsNo ORDER BY g.GoodsCode, c.CGoodsNo) AS integer) AS Pos
    FROM JBGoodsCombine c LEFT JOIN JBGoods g ON g.GoodsNo = c.CGoodsNo
), roots AS (
    SELECT p.GoodsNo, CAST(row_number() OVER (ORDER BY g.GoodsCode, p.GoodsNo) AS integer) AS idx
    FROM (SELECT DISTINCT GoodsNo FROM JBGoodsCombine) p JOIN JBGoods g ON g.GoodsNo = p.GoodsNo
    WHERE strpos(g.GoodsCode, CAST(${code} AS citext)) > 0 AND strpos(g.GoodsName, CAST(${name} AS citext)) > 0
), tree AS (
    SELECT r.GoodsNo AS RootNo, 0 AS Level, 0 AS Pos, r.GoodsNo AS ParentNo, r.GoodsNo, CAST(NULL AS numeric) AS Quantity,
           CAST(1 AS numeric) AS TotalQuantity, CAST(NULL AS numeric) AS LoseRate, ARRAY[r.GoodsNo] AS Path,
           ARRAY[r.idx] AS Sort, false AS Cycle
    FROM roots r
    UNION ALL
    SELECT t.RootNo, t.Level + 1, b.Pos, t.GoodsNo, b.CGoodsNo, CAST(b.Quantity AS numeric), t.TotalQuantity * b.Quantity,
           CAST(b.LoseRate AS numeric), t.Path || b.CGoodsNo, t.Sort || b.Pos, b.CGoodsNo = ANY (t.Path)
    FROM tree t JOIN b ON b.GoodsNo = t.GoodsNo
    WHERE NOT t.Cycle AND t.Level < 64
), ordered AS (
    SELECT t.*, CAST(row_number() OVER (ORDER BY t.Sort) AS integer) AS Serial FROM tree t
)
SELECT o.Serial, o.RootNo, o.Level, CASE WHEN o.Level = 0 THEN '0' || (o.Serial - 1) ELSE CAST(o.Pos AS text) END,
       o.ParentNo, o.GoodsNo, g.GoodsCode, g.GoodsName, repeat('    ', o.Level) || coalesce(g.GoodsName, ''), g.Model,
       g.BaseUnit, o.Quantity, CAST(o.TotalQuantity AS numeric(18,4)), o.LoseRate,
       CAST(CASE WHEN o.Cycle THEN 1 ELSE 0 END AS smallint)
FROM ordered o LEFT JOIN JBGoods g ON g.GoodsNo = o.GoodsNo
ORDER BY o.Serial;
