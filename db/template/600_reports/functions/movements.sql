-- Every document of the books, one row each, for the document list and the
-- desk's count of unaudited documents: its kind (XTOrderKind) and the
-- kind's caption in either build. A document kind joins with a branch of its
-- own once its table exists.
CREATE VIEW V_JXCOrderRow AS
SELECT 'JHOrder'::citext AS OrderKind, a.OrderNo, a.OrderDate, p.SupplierName AS PartnerName, a.Amount,
       a.CheckFlag
FROM JHOrder a LEFT JOIN JBSupplier p ON p.SupplierNo = a.SupplierNo
UNION ALL
SELECT 'JHReOrder', a.OrderNo, a.OrderDate, p.SupplierName, a.Amount, a.CheckFlag
FROM JHReOrder a LEFT JOIN JBSupplier p ON p.SupplierNo = a.SupplierNo
UNION ALL
SELECT 'XSOrder', a.OrderNo, a.OrderDate, p.ClientName, a.Amount, a.CheckFlag
FROM XSOrder a LEFT JOIN JBClient p ON p.ClientNo = a.ClientNo
UNION ALL
SELECT 'XSReOrder', a.OrderNo, a.OrderDate, p.ClientName, a.Amount, a.CheckFlag
FROM XSReOrder a LEFT JOIN JBClient p ON p.ClientNo = a.ClientNo
UNION ALL
SELECT CASE a.InOutTypeNo WHEN 2 THEN 'CKJHCheckRe' ELSE 'CKJHCheck' END::citext, a.OrderNo, a.OrderDate,
       p.SupplierName, a.Amount, a.CheckFlag
FROM CKJHCheck a LEFT JOIN JBSupplier p ON p.SupplierNo = a.SupplierNo
UNION ALL
SELECT CASE a.InOutTypeNo WHEN 2 THEN 'CKXSCheckRe' ELSE 'CKXSCheck' END::citext, a.OrderNo, a.OrderDate,
       p.ClientName, a.Amount, a.CheckFlag
FROM CKXSCheck a LEFT JOIN JBClient p ON p.ClientNo = a.ClientNo
UNION ALL
SELECT 'JHExpense', a.OrderNo, a.OrderDate, p.SupplierName, a.Amount, a.CheckFlag
FROM JHExpense a LEFT JOIN JBSupplier p ON p.SupplierNo = a.SupplierNo
UNION ALL
SELECT 'JHPay', a.OrderNo, a.OrderDate, p.SupplierName, a.Amount, a.CheckFlag
FROM JHPay a LEFT JOIN JBSupplier p ON p.SupplierNo = a.SupplierNo
UNION ALL
SELECT 'XSExpense', a.OrderNo, a.OrderDate, p.ClientName, a.Amount, a.CheckFlag
FROM XSExpense a LEFT JOIN JBClient p ON p.ClientNo = a.ClientNo
UNION ALL
SELECT 'XSReceive', a.OrderNo, a.OrderDate, p.ClientName, a.Amount, a.CheckFlag
FROM XSReceive a LEFT JOIN JBClient p ON p.ClientNo = a.ClientNo
UNION ALL
SELECT 'CKInitStore', a.OrderNo, a.OrderDate, s.StoreName, a.CKAmount, a.CheckFlag
FROM CKInitStore a LEFT JOIN JBStore s ON s.StoreNo = a.StoreNo
UNION ALL
SELECT 'CKMove', a.OrderNo, a.OrderDate, s.StoreName, a.Amount, a.CheckFlag
FROM CKMove a LEFT JOIN JBStore s ON s.StoreNo = a.OutStoreNo
UNION ALL
SELECT 'CKOtherInOut', a.OrderNo, a.OrderDate, s.StoreName, a.CKAmount, a.CheckFlag
FROM CKOtherInOut a LEFT JOIN JBStore s ON s.StoreNo = a.StoreNo
UNION ALL
SELECT 'CKLose', a.OrderNo, a.OrderDate, s.StoreName, a.CKAmount, a.CheckFlag
FROM CKLose a LEFT JOIN JBStore s ON s.StoreNo = a.StoreNo
UNION ALL
SELECT 'CKCheck', a.OrderNo, a.OrderDate, s.StoreName, a.Amount, a.CheckFlag
FROM CKCheck a LEFT JOIN JBStore s ON s.StoreNo = a.StoreNo
UNION ALL
SELECT 'CKWholeCheck', a.OrderNo, a.OrderDate, s.StoreName, a.Amount, a.CheckFlag
FROM CKWholeCheck a LEFT JOIN JBStore s ON s.StoreNo = a.StoreNo
UNION ALL
SELECT 'CKCombine', a.OrderNo, a.OrderDate, s.StoreName, a.CKAmount, a.CheckFlag
FROM CKCombine a LEFT JOIN JBStore s ON s.StoreNo = a.StoreNo
UNION ALL
SELECT 'CKDepart', a.OrderNo, a.OrderDate, s.StoreName, a.CKAmount, a.CheckFlag
FROM CKDepart a LEFT JOIN JBStore s ON s.StoreNo = a.StoreNo
UNION ALL
SELECT 'CKSaveCheck', a.OrderNo, a.OrderDate, s.StoreName, NULL, a.CheckFlag
FROM CKSaveCheck a LEFT JOIN JBStore s ON s.StoreNo = a.StoreNo
UNION ALL
SELECT 'SCTakeMaterial', a.OrderNo, a.OrderDate, s.StoreName, a.CKAmount, a.CheckFlag
FROM SCTakeMaterial a LEFT JOIN JBStore s ON s.StoreNo = a.StoreNo
UNION ALL
SELECT 'SCReturnMaterial', a.OrderNo, a.OrderDate, s.StoreName, a.CKAmount, a.CheckFlag
FROM SCReturnMaterial a LEFT JOIN JBStore s ON s.StoreNo = a.StoreNo
UNION ALL
SELECT 'SCInStoreOrder', a.OrderNo, a.OrderDate, s.StoreName, a.CKAmount, a.CheckFlag
FROM SCInStoreOrder a LEFT JOIN JBStore s ON s.StoreNo = a.StoreNo
UNION ALL
-- Cash and bank documents name their department; plans and orders carry no
-- money, and the cost adjustment's value is a cost.
SELECT 'CWExpense', a.OrderNo, a.OrderDate, p.DepartmentName, a.Amount, a.CheckFlag
FROM CWExpense a LEFT JOIN JBDepartMent p ON p.DepartmentNo = a.DepartmentNo
UNION ALL
SELECT 'CWInCome', a.OrderNo, a.OrderDate, p.DepartmentName, a.Amount, a.CheckFlag
FROM CWInCome a LEFT JOIN JBDepartMent p ON p.DepartmentNo = a.DepartmentNo
UNION ALL
SELECT 'CWBank', a.OrderNo, a.OrderDate, p.DepartmentName, a.Amount, a.CheckFlag
FROM CWBank a LEFT JOIN JBDepartMent p ON p.DepartmentNo = a.DepartmentNo
UNION ALL
SELECT 'SCMPlan', a.OrderNo, a.OrderDate, g.GoodsName, NULL, a.CheckFlag
FROM SCMPlan a LEFT JOIN JBGoods g ON g.GoodsNo = a.GoodsNo
UNION ALL
SELECT 'SCManuOrder', a.OrderNo, a.OrderDate, a.DepartmentName, NULL, a.CheckFlag
FROM SCManuOrder a
UNION ALL
SELECT 'CKAdjustPc', a.OrderNo, a.OrderDate, a.DepartmentName, NULL, a.CheckFlag
FROM CKAdjustPc a;

CREATE VIEW V_JXCAllOrder AS
SELECT k.Caption AS OrderType, r.OrderNo, r.OrderDate, r.PartnerName, r.Amount, r.CheckFlag, r.OrderKind
FROM V_JXCOrderRow r JOIN XTOrderKind k ON k.OrderKind = r.OrderKind;

-- The same documents as the English build names their kinds.
CREATE VIEW V_JXCAllOrderE AS
SELECT k.CaptionE AS OrderType, r.OrderNo, r.OrderDate, r.PartnerName, r.Amount, r.CheckFlag, r.OrderKind
FROM V_JXCOrderRow r JOIN XTOrderKind k ON k.OrderKind = r.OrderKind;

-- The ledger's kind of a document's movement (XTMoveKind): by its table,
-- its direction (InOutTypeNo of a trade note: 2 a return; InOutFlag of an
-- other receipt or issue: 1 an issue), the warehouse moved against the
-- transfer's in-warehouse, the goods against an assembly's product, and the
-- sign of a stocktake's difference.
CREATE FUNCTION CKMoveKindOf(DocTable text, Direction integer, StoreNo citext, InStoreNo citext, GoodsNo citext,
                             ProductNo citext, Quantity numeric)
RETURNS citext LANGUAGE sql IMMUTABLE AS $$
    SELECT CAST(CASE lower(DocTable)
        WHEN 'ckjhcheck' THEN CASE WHEN Direction = 2 THEN 'JH2' ELSE 'JH1' END
        WHEN 'ckxscheck' THEN CASE WHEN Direction = 2 THEN 'XS2' ELSE 'XS1' END
        WHEN 'ckinitstore' THEN 'QC'
        WHEN 'ckmove' THEN CASE WHEN StoreNo = InStoreNo THEN 'DB1' ELSE 'DB2' END
        WHEN 'ckotherinout' THEN CASE WHEN Direction = 1 THEN 'QT2' ELSE 'QT1' END
        WHEN 'cklose' THEN 'BS'
        WHEN 'ckcheck' THEN CASE WHEN Quantity < 0 THEN 'PD2' ELSE 'PD1' END
        WHEN 'ckwholecheck' THEN CASE WHEN Quantity < 0 THEN 'PD2' ELSE 'PD1' END
        WHEN 'ckcombine' THEN CASE WHEN GoodsNo = ProductNo THEN 'ZZ1' ELSE 'ZZ2' END
        WHEN 'ckdepart' THEN CASE WHEN GoodsNo = ProductNo THEN 'CF2' ELSE 'CF1' END
        WHEN 'sctakematerial' THEN 'LL'
        WHEN 'screturnmaterial' THEN 'TL'
        WHEN 'scinstoreorder' THEN 'SC'
        WHEN 'ckadjustpc' THEN 'TJ'
        ELSE 'TZ' END AS citext)
$$;

-- The ledger's column of a movement kind: 1 purchases, 2 other receipts,
-- 3 sales, 4 other issues; a change of value alone (or an adjustment) by
-- the sign of what it moved, a receipt when it adds.
CREATE FUNCTION CKMoveClassOf(MoveKind citext, Quantity numeric, Amount numeric)
RETURNS integer LANGUAGE sql IMMUTABLE AS $$
    SELECT CASE
        WHEN MoveKind IN ('JH1', 'JH2') THEN 1
        WHEN MoveKind IN ('XS1', 'XS2') THEN 3
        WHEN MoveKind IN ('DB2', 'QT2', 'BS', 'PD2', 'ZZ2', 'CF2', 'LL') THEN 4
        WHEN MoveKind IN ('QC', 'DB1', 'QT1', 'PD1', 'ZZ1', 'CF1', 'TL', 'SC') THEN 2
        WHEN coalesce(Quantity, 0) < 0 OR (coalesce(Quantity, 0) = 0 AND coalesce(Amount, 0) < 0) THEN 4
        ELSE 2 END
$$;

-- The kind of document (XTOrderKind) a stock document's table and
-- direction make: a trade note of direction 2 is a return note.
CREATE FUNCTION CKDocKindOf(DocTable text, Direction integer)
RETURNS citext LANGUAGE sql IMMUTABLE AS $$
    SELECT CAST(CASE WHEN lower(DocTable) IN ('ckjhcheck', 'ckxscheck') AND Direction = 2 THEN DocTable || 'Re'
                     ELSE DocTable END AS citext)
$$;

-- What a booked change is: the operation's kind (its context: a document's
-- table, CS, or none), and for a document the stock document it moved
-- (its table, its kind as CKBookDocument found it: none when there is no
-- such document) with the goods, warehouse and quantity of the change.
CREATE FUNCTION CKBookKindOf(Kind text, DocTable text, DocKind citext, Direction integer, InStoreNo citext,
                             ProductNo citext, GoodsNo citext, StoreNo citext, Quantity numeric)
RETURNS citext LANGUAGE sql IMMUTABLE AS $$
    SELECT CASE
        WHEN Kind IS NULL THEN CAST('TZ' AS citext)
        WHEN upper(Kind) = 'CS' THEN CAST('CS' AS citext)
        WHEN coalesce(Quantity, 0) = 0 THEN CAST(CASE WHEN lower(Kind) = 'ckadjustpc' THEN 'TJ' ELSE 'CB' END AS citext)
        WHEN DocKind IS NULL THEN CAST('TZ' AS citext)
        ELSE CKMoveKindOf(DocTable, Direction, StoreNo, InStoreNo, GoodsNo, ProductNo, Quantity) END
$$;

-- The audited stock movements, one row per line (red notes included: their
-- lines carry negated quantities): what the stock's quantities must add up
-- to (the books check), and what the stock's book is made again from where
-- it was not kept (CKStockBookRebuild); the ledger reads the book. Quantity
-- and Amount are signed as the stock moves; Class puts a movement into a
-- column of the ledger: 1 purchases, 2 other receipts, 3 sales, 4 other
-- issues. Kind names the movement type (XTMoveKind), OrderKind the
-- document's kind (XTOrderKind), PostTime when the document was stored
-- audited (empty for those audited before sets kept it).
-- Purchase notes are valued at their purchase amount, the others at cost. A
-- stock document kind joins with a branch of its own once its table exists.
-- Every branch gives each column the first branch's type (its texts cast to
-- citext): the branches then join one plan node, which reads only the
-- columns a query uses and which several processes may share.
-- Audited is written CheckFlag > 0 (the flag is 0 or 1): on tables not yet
-- analyzed the planner takes an equality to keep one row in 200 and then
-- walks every header probing its lines, where a few goods' lines found by
-- their index and joined to their headers take a fraction of the time.
-- Purchase and sales lines, nearly all of a year's million, find their
-- header by the number's bytes (a plain hash; citext lowered every line's
-- number to hash and compare it); a line whose number matches no header's
-- bytes finds it case-blind, as a key is matched (numbers are unique
-- case-blind, so no line finds two). x is the header by bytes, y by case.
CREATE VIEW V_CKMovement AS
SELECT a.OrderNo, a.OrderDate, d.SerialNo, d.GoodsNo, a.StoreNo, a.DepartmentNo, a.EmployeeNo,
       CKMoveKindOf('CKJHCheck', a.InOutTypeNo, a.StoreNo, NULL, d.GoodsNo, NULL, d.Quantity) AS Kind,
       CKMoveClassOf(CKMoveKindOf('CKJHCheck', a.InOutTypeNo, a.StoreNo, NULL, d.GoodsNo, NULL, d.Quantity), NULL, NULL)
           AS Class,
       CASE a.InOutTypeNo WHEN 2 THEN -d.Quantity ELSE d.Quantity END AS Quantity,
       CASE a.InOutTypeNo WHEN 2 THEN -coalesce(d.BuyAmount, 0) ELSE coalesce(d.BuyAmount, 0) END AS Amount,
       CKDocKindOf('CKJHCheck', a.InOutTypeNo) AS OrderKind, a.PostTime
FROM CKJHCheckDetail d
LEFT JOIN CKJHCheck x ON CAST(x.OrderNo AS text) = CAST(d.OrderNo AS text)
LEFT JOIN CKJHCheck y ON y.OrderNo = CASE WHEN x.OrderNo IS NULL THEN d.OrderNo END
CROSS JOIN LATERAL (SELECT coalesce(x.OrderNo, y.OrderNo) AS OrderNo, coalesce(x.OrderDate, y.OrderDate) AS OrderDate,
                           coalesce(x.StoreNo, y.StoreNo) AS StoreNo, coalesce(x.DepartmentNo, y.DepartmentNo) AS DepartmentNo,
                           coalesce(x.EmployeeNo, y.EmployeeNo) AS EmployeeNo,
                           coalesce(x.InOutTypeNo, y.InOutTypeNo) AS InOutTypeNo,
                           coalesce(x.CheckFlag, y.CheckFlag) AS CheckFlag,
                           coalesce(x.PostTime, y.PostTime) AS PostTime) a
WHERE a.CheckFlag > 0
UNION ALL
SELECT a.OrderNo, a.OrderDate, d.SerialNo, d.GoodsNo, a.StoreNo, a.DepartmentNo, a.EmployeeNo,
       CKMoveKindOf('CKXSCheck', a.InOutTypeNo, a.StoreNo, NULL, d.GoodsNo, NULL, d.Quantity),
       CKMoveClassOf(CKMoveKindOf('CKXSCheck', a.InOutTypeNo, a.StoreNo, NULL, d.GoodsNo, NULL, d.Quantity), NULL, NULL),
       CASE a.InOutTypeNo WHEN 2 THEN d.Quantity ELSE -d.Quantity END,
       CASE a.InOutTypeNo WHEN 2 THEN coalesce(d.CKAmount, 0) ELSE -coalesce(d.CKAmount, 0) END,
       CKDocKindOf('CKXSCheck', a.InOutTypeNo), a.PostTime
FROM CKXSCheckDetail d
LEFT JOIN CKXSCheck x ON CAST(x.OrderNo AS text) = CAST(d.OrderNo AS text)
LEFT JOIN CKXSCheck y ON y.OrderNo = CASE WHEN x.OrderNo IS NULL THEN d.OrderNo END
CROSS JOIN LATERAL (SELECT coalesce(x.OrderNo, y.OrderNo) AS OrderNo, coalesce(x.OrderDate, y.OrderDate) AS OrderDate,
                           coalesce(x.StoreNo, y.StoreNo) AS StoreNo, coalesce(x.DepartmentNo, y.DepartmentNo) AS DepartmentNo,
                           coalesce(x.EmployeeNo, y.EmployeeNo) AS EmployeeNo,
                           coalesce(x.InOutTypeNo, y.InOutTypeNo) AS InOutTypeNo,
                           coalesce(x.CheckFlag, y.CheckFlag) AS CheckFlag,
                           coalesce(x.PostTime, y.PostTime) AS PostTime) a
WHERE a.CheckFlag > 0
UNION ALL
SELECT a.OrderNo, a.OrderDate, d.SerialNo, d.GoodsNo, coalesce(d.StoreNo, a.StoreNo), a.DepartmentNo, a.EmployeeNo,
       CKMoveKindOf('CKInitStore', NULL, NULL, NULL, NULL, NULL, NULL),
       CKMoveClassOf(CKMoveKindOf('CKInitStore', NULL, NULL, NULL, NULL, NULL, NULL), NULL, NULL), d.Quantity,
       coalesce(d.CKAmount, 0), CKDocKindOf('CKInitStore', NULL), a.PostTime
FROM CKInitStore a JOIN CKInitStoreDetail d ON d.OrderNo = a.OrderNo
WHERE a.CheckFlag > 0
UNION ALL
-- A transfer line comes into its in-warehouse and leaves its out-warehouse.
SELECT a.OrderNo, a.OrderDate, d.SerialNo, d.GoodsNo, s.StoreNo, a.DepartmentNo, a.EmployeeNo,
       CKMoveKindOf('CKMove', NULL, s.StoreNo, a.InStoreNo, d.GoodsNo, NULL, NULL),
       CKMoveClassOf(CKMoveKindOf('CKMove', NULL, s.StoreNo, a.InStoreNo, d.GoodsNo, NULL, NULL), NULL, NULL),
       s.Sign * d.Quantity, s.Sign * coalesce(d.CKAmount, 0), CKDocKindOf('CKMove', NULL), a.PostTime
FROM CKMove a JOIN CKMoveDetail d ON d.OrderNo = a.OrderNo
CROSS JOIN LATERAL (VALUES (a.InStoreNo, 1), (a.OutStoreNo, -1)) AS s(StoreNo, Sign)
WHERE a.CheckFlag > 0
UNION ALL
SELECT a.OrderNo, a.OrderDate, d.SerialNo, d.GoodsNo, a.StoreNo, a.DepartmentNo, a.EmployeeNo,
       CKMoveKindOf('CKOtherInOut', a.InOutFlag, NULL, NULL, NULL, NULL, NULL),
       CKMoveClassOf(CKMoveKindOf('CKOtherInOut', a.InOutFlag, NULL, NULL, NULL, NULL, NULL), NULL, NULL),
       CASE a.InOutFlag WHEN 1 THEN -d.Quantity ELSE d.Quantity END,
       CASE a.InOutFlag WHEN 1 THEN -coalesce(d.CKAmount, 0) ELSE coalesce(d.CKAmount, 0) END,
       CKDocKindOf('CKOtherInOut', NULL), a.PostTime
FROM CKOtherInOut a JOIN CKOtherInOutDetail d ON d.OrderNo = a.OrderNo
WHERE a.CheckFlag > 0 AND a.InOutFlag IN (0, 1)
UNION ALL
SELECT a.OrderNo, a.OrderDate, d.SerialNo, d.GoodsNo, a.StoreNo, a.DepartmentNo, a.EmployeeNo,
       CKMoveKindOf('CKLose', NULL, NULL, NULL, NULL, NULL, NULL),
       CKMoveClassOf(CKMoveKindOf('CKLose', NULL, NULL, NULL, NULL, NULL, NULL), NULL, NULL), -d.Quantity,
       -coalesce(d.CKAmount, 0), CKDocKindOf('CKLose', NULL), a.PostTime
FROM CKLose a JOIN CKLoseDetail d ON d.OrderNo = a.OrderNo
WHERE a.CheckFlag > 0
UNION ALL
-- A stocktake line posts its difference: a gain as another receipt, a loss
-- as another issue.
SELECT a.OrderNo, a.OrderDate, d.SerialNo, d.GoodsNo, a.StoreNo, a.DepartmentNo, a.EmployeeNo,
       CKMoveKindOf(a.OrderKind, NULL, NULL, NULL, NULL, NULL, d.Quantity),
       CKMoveClassOf(CKMoveKindOf(a.OrderKind, NULL, NULL, NULL, NULL, NULL, d.Quantity), NULL, NULL),
       coalesce(d.Quantity, 0), coalesce(d.CKAmount, 0), a.OrderKind, a.PostTime
FROM (SELECT OrderNo, OrderDate, StoreNo, DepartmentNo, EmployeeNo, 'CKCheck'::citext AS OrderKind, PostTime
      FROM CKCheck WHERE CheckFlag > 0
      UNION ALL
      SELECT OrderNo, OrderDate, StoreNo, DepartmentNo, EmployeeNo, 'CKWholeCheck', PostTime FROM CKWholeCheck
      WHERE CheckFlag > 0) a
JOIN (SELECT OrderNo, SerialNo, GoodsNo, Quantity, CKAmount FROM CKCheckDetail
      UNION ALL
      SELECT OrderNo, SerialNo, GoodsNo, Quantity, CKAmount FROM CKWholeCheckDetail) d ON d.OrderNo = a.OrderNo
WHERE coalesce(d.GoodsNo, '') <> '' AND coalesce(d.Quantity, 0) <> 0
UNION ALL
-- Assembly: the product comes in at the lines' cost, the components leave;
-- dismantling the other way round. The product's row is line 0.
SELECT a.OrderNo, a.OrderDate, 0, a.GoodsNo, a.StoreNo, a.DepartmentNo, a.EmployeeNo,
       CKMoveKindOf('CKCombine', NULL, NULL, NULL, a.GoodsNo, a.GoodsNo, NULL),
       CKMoveClassOf(CKMoveKindOf('CKCombine', NULL, NULL, NULL, a.GoodsNo, a.GoodsNo, NULL), NULL, NULL), a.Quantity,
       coalesce(a.CKAmount, 0), CKDocKindOf('CKCombine', NULL), a.PostTime
FROM CKCombine a WHERE a.CheckFlag > 0
UNION ALL
SELECT a.OrderNo, a.OrderDate, d.SerialNo, d.GoodsNo, a.StoreNo, a.DepartmentNo, a.EmployeeNo,
       CKMoveKindOf('CKCombine', NULL, NULL, NULL, d.GoodsNo, NULL, NULL),
       CKMoveClassOf(CKMoveKindOf('CKCombine', NULL, NULL, NULL, d.GoodsNo, NULL, NULL), NULL, NULL), -d.Quantity,
       -coalesce(d.CKAmount, 0), CKDocKindOf('CKCombine', NULL), a.PostTime
FROM CKCombine a JOIN CKCombineDetail d ON d.OrderNo = a.OrderNo
WHERE a.CheckFlag > 0 AND coalesce(d.GoodsNo, '') <> ''
UNION ALL
SELECT a.OrderNo, a.OrderDate, 0, a.GoodsNo, a.StoreNo, a.DepartmentNo, a.EmployeeNo,
       CKMoveKindOf('CKDepart', NULL, NULL, NULL, a.GoodsNo, a.GoodsNo, NULL),
       CKMoveClassOf(CKMoveKindOf('CKDepart', NULL, NULL, NULL, a.GoodsNo, a.GoodsNo, NULL), NULL, NULL), -a.Quantity,
       -coalesce(a.CKAmount, 0), CKDocKindOf('CKDepart', NULL), a.PostTime
FROM CKDepart a WHERE a.CheckFlag > 0
UNION ALL
SELECT a.OrderNo, a.OrderDate, d.SerialNo, d.GoodsNo, a.StoreNo, a.DepartmentNo, a.EmployeeNo,
       CKMoveKindOf('CKDepart', NULL, NULL, NULL, d.GoodsNo, NULL, NULL),
       CKMoveClassOf(CKMoveKindOf('CKDepart', NULL, NULL, NULL, d.GoodsNo, NULL, NULL), NULL, NULL), d.Quantity,
       coalesce(d.CKAmount, 0), CKDocKindOf('CKDepart', NULL), a.PostTime
FROM CKDepart a JOIN CKDepartDetail d ON d.OrderNo = a.OrderNo
WHERE a.CheckFlag > 0 AND coalesce(d.GoodsNo, '') <> ''
UNION ALL
-- Production: material issued to and returned by the workshops at cost,
-- the finished product received at its unit cost (its row is line 0).
SELECT a.OrderNo, a.OrderDate, d.SerialNo, d.GoodsNo, a.StoreNo, a.DepartmentNo, a.EmployeeNo,
       CKMoveKindOf('SCTakeMaterial', NULL, NULL, NULL, NULL, NULL, NULL),
       CKMoveClassOf(CKMoveKindOf('SCTakeMaterial', NULL, NULL, NULL, NULL, NULL, NULL), NULL, NULL), -d.Quantity,
       -coalesce(d.CKAmount, 0), CKDocKindOf('SCTakeMaterial', NULL), a.PostTime
FROM SCTakeMaterial a JOIN SCTakeMaterialDetail d ON d.OrderNo = a.OrderNo
WHERE a.CheckFlag > 0 AND coalesce(d.GoodsNo, '') <> ''
UNION ALL
SELECT a.OrderNo, a.OrderDate, d.SerialNo, d.GoodsNo, a.StoreNo, a.DepartmentNo, a.EmployeeNo,
       CKMoveKindOf('SCReturnMaterial', NULL, NULL, NULL, NULL, NULL, NULL),
       CKMoveClassOf(CKMoveKindOf('SCReturnMaterial', NULL, NULL, NULL, NULL, NULL, NULL), NULL, NULL), d.Quantity,
       coalesce(d.CKAmount, 0), CKDocKindOf('SCReturnMaterial', NULL), a.PostTime
FROM SCReturnMaterial a JOIN SCReturnMaterialDetail d ON d.OrderNo = a.OrderNo
WHERE a.CheckFlag > 0 AND coalesce(d.GoodsNo, '') <> ''
UNION ALL
SELECT a.OrderNo, a.OrderDate, 0, a.GoodsNo, a.StoreNo, a.DepartmentNo, a.EmployeeNo,
       CKMoveKindOf('SCInStoreOrder', NULL, NULL, NULL, NULL, NULL, NULL),
       CKMoveClassOf(CKMoveKindOf('SCInStoreOrder', NULL, NULL, NULL, NULL, NULL, NULL), NULL, NULL), a.Quantity,
       round(coalesce(a.Quantity, 0) * coalesce(a.CKPrice, 0), 4), CKDocKindOf('SCInStoreOrder', NULL), a.PostTime
FROM SCInStoreOrder a WHERE a.CheckFlag > 0;

-- The stock's book made again for a set that did not keep it (an upgrade,
-- a rebuild): every audited line as its document values it (V_CKMovement),
-- booked as its document's (an order's note as the order's, whose un-audit
-- takes it back); with Settle, what the stock holds beyond them, per goods
-- and warehouse, as an adjustment at this moment, so that the book adds up
-- to the stock.
CREATE FUNCTION CKStockBookRebuild(Settle boolean)
RETURNS void LANGUAGE plpgsql AS $$
BEGIN
    DELETE FROM CKStockBook;
    DELETE FROM CKStockBookOpen;
    INSERT INTO CKStockBook (BookTime, OrderDate, MoveKind, Class, OrderKind, OrderNo, GoodsNo, StoreNo, DepartmentNo,
                             EmployeeNo, Quantity, Amount, SourceKind, SourceNo)
    SELECT v.PostTime, v.OrderDate, v.Kind, v.Class, v.OrderKind, v.OrderNo, v.GoodsNo, v.StoreNo, v.DepartmentNo,
           v.EmployeeNo, coalesce(v.Quantity, 0), coalesce(v.Amount, 0), coalesce(o.Kind, t.DocTable),
           coalesce(o.No, v.OrderNo)
    FROM V_CKMovement v
    CROSS JOIN LATERAL (SELECT CASE lower(v.OrderKind) WHEN 'ckjhcheckre' THEN 'CKJHCheck'
                                                       WHEN 'ckxscheckre' THEN 'CKXSCheck'
                                                       ELSE v.OrderKind END AS DocTable) t
    LEFT JOIN LATERAL (
        SELECT 'JHOrder' AS Kind, x.OrderNo AS No FROM JHOrder x
        WHERE t.DocTable = 'CKJHCheck' AND x.CKJHCheckOrderNO = v.OrderNo
        UNION ALL
        SELECT 'JHReOrder', x.OrderNo FROM JHReOrder x WHERE t.DocTable = 'CKJHCheck' AND x.CKJHCheckOrderNO = v.OrderNo
        UNION ALL
        SELECT 'XSOrder', x.OrderNo FROM XSOrder x WHERE t.DocTable = 'CKXSCheck' AND x.CKXSCheckOrderNO = v.OrderNo
        UNION ALL
        SELECT 'XSReOrder', x.OrderNo FROM XSReOrder x WHERE t.DocTable = 'CKXSCheck' AND x.CKXSCheckOrderNO = v.OrderNo
        LIMIT 1) o ON true
    WHERE coalesce(v.Quantity, 0) <> 0 OR coalesce(v.Amount, 0) <> 0
    ORDER BY v.OrderDate, v.PostTime NULLS FIRST, v.OrderNo, v.SerialNo;
    IF Settle THEN
        INSERT INTO CKStockBook (OrderDate, MoveKind, Class, GoodsNo, StoreNo, Quantity, Amount)
        SELECT clock_timestamp()::timestamp(3), 'TZ', CKMoveClassOf('TZ', d.Quantity, d.Amount), d.GoodsNo, d.StoreNo,
               d.Quantity, d.Amount
        FROM (SELECT coalesce(c.GoodsNo, b.GoodsNo) AS GoodsNo, coalesce(c.StoreNo, b.StoreNo) AS StoreNo,
                     coalesce(c.Quantity, 0) - coalesce(b.Quantity, 0) AS Quantity,
                     coalesce(c.Amount, 0) - coalesce(b.Amount, 0) AS Amount
              FROM CKCurrStore c
              FULL JOIN (SELECT b.GoodsNo, b.StoreNo, sum(b.Quantity) AS Quantity, sum(b.Amount) AS Amount
                         FROM CKStockBook b GROUP BY b.GoodsNo, b.StoreNo) b
                ON b.GoodsNo = c.GoodsNo AND b.StoreNo = c.StoreNo) d
        WHERE d.Quantity <> 0 OR d.Amount <> 0;
    END IF;
END $$;

-- Text that matches itself inside a LIKE pattern.
CREATE FUNCTION CKLikeText(Value text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
    SELECT replace(replace(replace(coalesce(Value, ''), '\', '\\'), '%', '\%'), '_', '\_')
$$;

-- The part of the ledger both statements share: the goods and warehouses
-- the filters choose (keys resolved first, so the lines are read through
-- their goods index) and the condition on the movements. Code and name
-- contain, warehouse, department and salesman match exactly, the category
-- by its tree code; a goods key (not null) names one goods exactly (an
-- empty key none). Returns the condition on V_CKMovement aliased v; its
-- values are the positional parameters $1 (goods) to $4 (salesmen).
CREATE FUNCTION CKLedgerKeys(pGoodsTypeCode text, pGoodsCode text, pGoodsName text, pDepartmentName text,
                             pEmployeeName text, pBrandName text, pStoreName text,
                             OUT Goods citext[], OUT Stores citext[], OUT Departments citext[],
                             OUT Employees citext[], OUT Cond text, pGoodsNo text DEFAULT NULL)
LANGUAGE plpgsql STABLE AS $$
BEGIN
    Cond := 'true';
    IF coalesce(pGoodsTypeCode, '') <> '' OR coalesce(pGoodsCode, '') <> '' OR coalesce(pGoodsName, '') <> ''
       OR coalesce(pBrandName, '') <> '' OR pGoodsNo IS NOT NULL THEN
        Goods := ARRAY(
            SELECT g.GoodsNo FROM JBGoods g
            LEFT JOIN JBGoodsType t ON t.GoodsTypeNo = g.GoodsTypeNo
            LEFT JOIN JBBrand b ON b.BrandNo = g.BrandNo
            WHERE (pGoodsNo IS NULL OR g.GoodsNo = pGoodsNo)
              AND (coalesce(pGoodsCode, '') = '' OR g.GoodsCode LIKE '%' || CKLikeText(pGoodsCode) || '%')
              AND (coalesce(pGoodsName, '') = '' OR g.GoodsName LIKE '%' || CKLikeText(pGoodsName) || '%')
              AND (coalesce(pGoodsTypeCode, '') = '' OR t.AutoCode LIKE CKLikeText(pGoodsTypeCode) || '%')
              AND (coalesce(pBrandName, '') = '' OR b.BrandName = pBrandName));
        Cond := Cond || ' AND v.GoodsNo = ANY($1)';
    END IF;
    IF coalesce(pStoreName, '') <> '' THEN
        Stores := ARRAY(SELECT s.StoreNo FROM JBStore s WHERE s.StoreName = pStoreName);
        Cond := Cond || ' AND v.StoreNo = ANY($2)';
    END IF;
    IF coalesce(pDepartmentName, '') <> '' THEN
        Departments := ARRAY(SELECT p.DepartmentNo FROM JBDepartMent p WHERE p.DepartmentName = pDepartmentName);
        Cond := Cond || ' AND v.DepartmentNo = ANY($3)';
    END IF;
    IF coalesce(pEmployeeName, '') <> '' THEN
        Employees := ARRAY(SELECT e.EmployeeNo FROM JBEmployee e WHERE e.EmployeeName = pEmployeeName);
        Cond := Cond || ' AND v.EmployeeNo = ANY($4)';
    END IF;
END
$$;

-- The in-and-out summary per goods over the days BeginDate to EndDate, of
-- the stock's book (CKStockBook), so it closes at the stock:
-- opening = every movement before BeginDate (its time of day counts),
-- TBuy = receipts less purchase returns, TNotBuy other receipts, TSale =
-- deliveries less sales returns, TNotSale other issues, End = Begin + TBuy +
-- TNotBuy - TSale - TNotSale. ShowExecute 0 also lists goods with only an
-- opening. No dates: no rows (the window opens empty).
-- The year's million lines are summed per goods key as its bytes stand (a
-- plain text hash; KeyText on every line cost more than the sums; in the C
-- collation, so that where the plan sorts them instead they are compared
-- byte by byte, not through the locale: a year 1.0 s -> 0.76 s) and per
-- column, two sums a group, into ~60,000 rows; those are folded by KeyText,
-- which citext's equality matches, so lines naming a goods in another case
-- count for it, and spread into the ten columns. Ten numeric sums per goods
-- over every line made a table of tens of megabytes, each line missing the
-- processor's cache; in the default work memory the two-sum table spills in
-- batches that each stay in the cache, and is faster than in more memory
-- (measured from 1 MB to 32 MB). The server's parallel workers (two by
-- default) read the lines beside it: their partial sums, summed again by
-- the leader, cost more processor time in all, but on a quiet server the
-- year opens about a sixth sooner (1M lines: 0.78-0.99 s against 1.01-1.08 s);
-- on two processors it opens neither sooner nor later.
CREATE FUNCTION QryCKTotal(pBeginDate timestamp, pEndDate timestamp, pGoodsTypeCode text, pGoodsTypeName text,
                           pGoodsCode text, pGoodsName text, pDepartmentName text, pEmployeeName text,
                           pBrandName text, pStoreName text, pShowExecute integer, pEnglish integer DEFAULT 0)
RETURNS TABLE (GoodsNo citext, GoodsCode citext, GoodsName citext, Model citext, BaseUnit citext,
               BeginQuantity numeric, BeginAmount numeric, TBuyQuantity numeric, TBuyAmount numeric,
               TNotBuyQuantity numeric, TNotBuyAmount numeric, TSaleQuantity numeric, TSaleAmount numeric,
               TNotSaleQuantity numeric, TNotSaleAmount numeric, EndQuantity numeric, EndAmount numeric)
LANGUAGE plpgsql STABLE AS $$
DECLARE
    k record;
    memory text := current_setting('work_mem');
BEGIN
    IF pBeginDate IS NULL OR pEndDate IS NULL THEN
        RETURN;
    END IF;
    k := CKLedgerKeys(pGoodsTypeCode, pGoodsCode, pGoodsName, pDepartmentName, pEmployeeName, pBrandName, pStoreName);
    PERFORM set_config('work_mem', '4MB', true);
    -- c: 0 before the period, else the movement's column (Class 1 to 4).
    RETURN QUERY EXECUTE
        'WITH p AS (
            SELECT CAST(v.GoodsNo AS text) COLLATE "C" AS g, CASE WHEN v.OrderDate < $5 THEN 0 ELSE v.Class END AS c,
                   sum(v.Quantity) AS q, sum(v.Amount) AS a
            FROM CKStockBook v
            WHERE v.OrderDate < $6 AND ' || k.Cond || '
            GROUP BY 1, 2),
        s AS (
            SELECT KeyText(p.g) AS GoodsKey,
                   sum(p.q) FILTER (WHERE p.c = 0) AS bq, sum(p.a) FILTER (WHERE p.c = 0) AS ba,
                   sum(p.q) FILTER (WHERE p.c = 1) AS q1, sum(p.a) FILTER (WHERE p.c = 1) AS a1,
                   sum(p.q) FILTER (WHERE p.c = 2) AS q2, sum(p.a) FILTER (WHERE p.c = 2) AS a2,
                   -sum(p.q) FILTER (WHERE p.c = 3) AS q3, -sum(p.a) FILTER (WHERE p.c = 3) AS a3,
                   -sum(p.q) FILTER (WHERE p.c = 4) AS q4, -sum(p.a) FILTER (WHERE p.c = 4) AS a4,
                   bool_or(p.c > 0) AS moved
            FROM p GROUP BY 1)
        SELECT g.GoodsNo, g.GoodsCode, g.GoodsName, g.Model, g.BaseUnit,
               coalesce(s.bq, 0), coalesce(s.ba, 0), coalesce(s.q1, 0), coalesce(s.a1, 0),
               coalesce(s.q2, 0), coalesce(s.a2, 0), coalesce(s.q3, 0), coalesce(s.a3, 0),
               coalesce(s.q4, 0), coalesce(s.a4, 0),
               CASE WHEN num_nonnulls(s.bq, s.q1, s.q2, s.q3, s.q4) > 0
                    THEN coalesce(s.bq, 0) + coalesce(s.q1, 0) + coalesce(s.q2, 0) - coalesce(s.q3, 0) - coalesce(s.q4, 0) END,
               CASE WHEN num_nonnulls(s.ba, s.a1, s.a2, s.a3, s.a4) > 0
                    THEN coalesce(s.ba, 0) + coalesce(s.a1, 0) + coalesce(s.a2, 0) - coalesce(s.a3, 0) - coalesce(s.a4, 0) END
        FROM s JOIN JBGoods g ON KeyText(CAST(g.GoodsNo AS text)) = s.GoodsKey
        WHERE $7 = 0 OR s.moved
        ORDER BY g.GoodsCode, g.GoodsNo'
    USING k.Goods, k.Stores, k.Departments, k.Employees, pBeginDate,
          date_trunc('day', pEndDate) + interval '1 day', coalesce(pShowExecute, 0);
    PERFORM set_config('work_mem', memory, true);
END
$$;

-- The in-and-out lines per goods of the stock's book: a beginning-balance
-- row, then the movements of the period with the running balance, day by
-- day and within
-- a day in the order they were made (those without the moment first, as
-- made before any that has one), then by date, number and line; GoodsNo, when not null, the one goods a summary row names. Each
-- row carries its movement kind, the kind's caption in the build asked for
-- (Type) and the document's kind. No dates: no rows.
CREATE FUNCTION QryCKDetail(pBeginDate timestamp, pEndDate timestamp, pGoodsTypeCode text, pGoodsTypeName text,
                            pGoodsCode text, pGoodsName text, pDepartmentName text, pEmployeeName text,
                            pBrandName text, pStoreName text, pEnglish integer DEFAULT 0, pGoodsNo text DEFAULT NULL)
RETURNS TABLE (GoodsNo citext, GoodsCode citext, GoodsName citext, OrderDate timestamp, OrderNO citext,
               SerialNo integer, Type citext, InQuantity numeric, OutQuantity numeric, Amount numeric,
               EndQuantity numeric, EndAmount numeric, Kind citext, OrderKind citext)
LANGUAGE plpgsql STABLE AS $$
DECLARE
    k record;
    workers text;
BEGIN
    IF pBeginDate IS NULL OR pEndDate IS NULL THEN
        RETURN;
    END IF;
    k := CKLedgerKeys(pGoodsTypeCode, pGoodsCode, pGoodsName, pDepartmentName, pEmployeeName, pBrandName, pStoreName,
                      pGoodsNo);
    -- A few goods' lines come by their index in milliseconds; starting
    -- parallel workers for them costs more than the reading.
    IF cardinality(k.Goods) <= 50 THEN
        workers := current_setting('max_parallel_workers_per_gather');
        PERFORM set_config('max_parallel_workers_per_gather', '0', true);
    END IF;
    RETURN QUERY EXECUTE
        'WITH m AS (
            SELECT v.GoodsNo, v.OrderDate, v.OrderNo, CAST(NULL AS integer) AS SerialNo, v.BookNo, v.MoveKind AS Kind,
                   v.Quantity, v.Amount, v.OrderKind, v.BookTime AS PostTime
            FROM CKStockBook v WHERE v.OrderDate < $6 AND ' || k.Cond || '),
        r AS (
            SELECT m.GoodsNo, $5::timestamp AS OrderDate, NULL::citext AS OrderNo, 0 AS SerialNo, 0::bigint AS BookNo,
                   ''BEGIN''::text AS Kind, sum(m.Quantity) FILTER (WHERE m.OrderDate < $5) AS Quantity,
                   sum(m.Amount) FILTER (WHERE m.OrderDate < $5) AS Amount, 0 AS Part, NULL::text AS OrderKind,
                   NULL::timestamp AS PostTime
            FROM m GROUP BY m.GoodsNo
            UNION ALL
            SELECT m.GoodsNo, m.OrderDate, m.OrderNo, m.SerialNo, m.BookNo, m.Kind::text, m.Quantity, m.Amount, 1,
                   m.OrderKind::text, m.PostTime
            FROM m WHERE m.OrderDate >= $5)
        SELECT g.GoodsNo, g.GoodsCode, g.GoodsName, r.OrderDate::timestamp, r.OrderNo, r.SerialNo,
               CASE WHEN $7 = 1 THEN t.CaptionE ELSE t.Caption END,
               CASE WHEN r.Part = 1 AND r.Quantity > 0 THEN r.Quantity END,
               CASE WHEN r.Part = 1 AND r.Quantity < 0 THEN -r.Quantity END,
               CASE WHEN r.Part = 1 THEN r.Amount END,
               sum(coalesce(r.Quantity, 0)) OVER w, sum(coalesce(r.Amount, 0)) OVER w,
               r.Kind::citext, r.OrderKind::citext
        FROM r JOIN JBGoods g ON g.GoodsNo = r.GoodsNo
        LEFT JOIN XTMoveKind t ON t.MoveKind = r.Kind
        WINDOW w AS (PARTITION BY r.GoodsNo
                     ORDER BY r.Part, date_trunc(''day'', r.OrderDate), r.PostTime NULLS FIRST, r.OrderDate, r.OrderNo,
                              r.BookNo
                     ROWS UNBOUNDED PRECEDING)
        ORDER BY g.GoodsCode, g.GoodsNo, r.Part, date_trunc(''day'', r.OrderDate), r.PostTime NULLS FIRST, r.OrderDate,
                 r.OrderNo, r.BookNo'
    USING k.Goods, k.Stores, k.Departments, k.Employees, pBeginDate,
          date_trunc('day', pEndDate) + interval '1 day', coalesce(pEnglish, 0);
    IF workers IS NOT NULL THEN
        PERFORM set_config('max_parallel_workers_per_gather', workers, true);
    END IF;
END
$$;
