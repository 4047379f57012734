-- The production queries' stored SQL (both builds) and grid columns.
-- Conditions name what each text keeps in scope:
-- - manufacturing orders stand as a (V_SCManuOrderHead: OrderNo, OrderDate,
--   DepartmentCode, DepartmentName, GoodsName of the product) and the
--   product's code as c.GoodsCode (also bare GoodsCode), so the order total,
--   its material lines and the two finished-goods totals take each other's
--   conditions; only audited orders count;
-- - issue, return and receipt notes stand as a (OrderNo, OrderDate,
--   StoreName, DepartmentName), their lines as l under other names, so a
--   note total's condition fits its detail; every note is listed with its
--   audit and reversal flags;
-- - the two issue totals take named parameters over audited notes; a
--   reversal's copy carries negated quantities, so it nets out.

CREATE VIEW V_SCManuOrderHead AS
SELECT m.OrderNo, m.OrderDate, m.DepartmentNo, p.DepartmentCode,
       coalesce(p.DepartmentName, m.DepartmentName) AS DepartmentName,
       coalesce(e.EmployeeName, m.EmployeeName) AS EmployeeName, m.GoodsNo,
       coalesce(g.GoodsName, m.GoodsName) AS GoodsName, coalesce(g.Model, m.Model) AS Model,
       coalesce(g.BaseUnit, m.BaseUnit) AS BaseUnit, coalesce(m.Quantity, 0) AS JGQuantity,
       coalesce(m.InStoreQty, 0) AS InStoreQty,
       CASE WHEN coalesce(m.InAllFlag, 0) = 1 THEN 0
            ELSE greatest(coalesce(m.Quantity, 0) - coalesce(m.InStoreQty, 0), 0) END AS UnFinishQty,
       coalesce(m.InAllFlag, 0) AS InAllFlag, m.BeginDate, m.EndDate, m.MPlanOrderNo, m.Operator,
       coalesce(m.CheckFlag, 0) AS CheckFlag, m.Memo
FROM SCManuOrder m
LEFT JOIN JBGoods g ON g.GoodsNo = m.GoodsNo
LEFT JOIN JBDepartMent p ON p.DepartmentNo = m.DepartmentNo
LEFT JOIN JBEmployee e ON e.EmployeeNo = m.EmployeeNo;

INSERT INTO XTSqlData (DataNo, Name, DataType, ClientUseFlag, DataSql) VALUES
    ('SQLQryMaterialAny', '物料需求分析', '报表', 1,
     $sql$select g.GoodsCode, g.GoodsName, g.Model, g.BaseUnit, n.OrderQty, n.TakeQty, n.MaterialQty, coalesce(s.StQty, 0) as StQty, coalesce(s.StQty, 0) - n.MaterialQty as DiffQty, n.GoodsNo from (select l.MaterialNo as GoodsNo, sum(l.Quantity) as OrderQty, sum(l.TakeQuantity) as TakeQty, sum(case when a.InAllFlag = 1 then 0 else greatest(l.Quantity - l.TakeQuantity, 0) end) as MaterialQty from (select x.OrderNo, x.OrderDate, coalesce(x.InAllFlag, 0) as InAllFlag, coalesce(x.CheckFlag, 0) as CheckFlag from SCManuOrder x) a join (select d.OrderNo as ManuNo, d.GoodsNo as MaterialNo, coalesce(d.Quantity, 0) as Quantity, coalesce(d.TakeQuantity, 0) as TakeQuantity from SCManuOrderDetail d where d.GoodsNo is not null) l on l.ManuNo = a.OrderNo where (%s) and a.CheckFlag = 1 group by l.MaterialNo) n join JBGoods g on g.GoodsNo = n.GoodsNo left join (select c.GoodsNo, sum(coalesce(c.Quantity, 0)) as StQty from CKCurrStore c group by c.GoodsNo) s on s.GoodsNo = n.GoodsNo order by g.GoodsCode$sql$),
    ('SqlQrySCMPDetail', '主生产计划单汇总表', '报表', 1,
     $sql$select a.OrderNo, a.OrderDate, g.GoodsCode, g.GoodsName, g.Model, g.BaseUnit, a.Quantity, a.ManuQuantity, a.Quantity - a.ManuQuantity as UnManuQty, a.FinishDate, a.SaleORder, a.Operator, a.CheckFlag, a.StopFlag, a.Memo from (select p.OrderNo, p.OrderDate, p.GoodsNo, coalesce(p.Quantity, 0) as Quantity, coalesce(p.ManuQuantity, 0) as ManuQuantity, p.FinishDate, p.SaleORder, p.Operator, coalesce(p.CheckFlag, 0) as CheckFlag, coalesce(p.StopFlag, 0) as StopFlag, p.Memo from SCMPlan p) a left join (select x.GoodsNo, x.GoodsCode, x.GoodsName, x.Model, x.BaseUnit from JBGoods x) g on g.GoodsNo = a.GoodsNo where %s order by a.OrderDate, a.OrderNo$sql$),
    ('SqlQrySCMPTotal', '主生产计划商品汇总表', '报表', 1,
     $sql$select g.GoodsCode, g.GoodsName, g.Model, g.BaseUnit, t.Plans, t.Quantity, t.ManuQuantity, t.Quantity - t.ManuQuantity as UnManuQty from (select a.GoodsNo, count(*) as Plans, sum(a.Quantity) as Quantity, sum(a.ManuQuantity) as ManuQuantity from (select p.OrderNo, p.OrderDate, p.GoodsNo, coalesce(p.Quantity, 0) as Quantity, coalesce(p.ManuQuantity, 0) as ManuQuantity, coalesce(p.CheckFlag, 0) as CheckFlag from SCMPlan p) a left join (select x.GoodsNo as ItemNo, x.GoodsCode, x.GoodsName from JBGoods x) g on g.ItemNo = a.GoodsNo where (%s) and a.CheckFlag = 1 group by a.GoodsNo) t join JBGoods g on g.GoodsNo = t.GoodsNo order by g.GoodsCode$sql$),
    ('SqlQrySCManuDetail_TT', '加工单明细表', '报表', 1,
     $sql$select a.OrderNo, a.OrderDate, a.DepartmentName, c.GoodsCode as ProductCode, a.GoodsName as ProductName, a.JGQuantity, l.SerialNo, l.MaterialCode as GoodsCode, l.MaterialName as GoodsName, l.MaterialModel as Model, l.MaterialUnit as BaseUnit, l.Quantity, l.TakeQuantity, l.UsedQty, greatest(l.Quantity - l.TakeQuantity, 0) as UnTakeQty, a.EmployeeName, a.Operator, a.Memo from V_SCManuOrderHead a join (select x.GoodsNo, x.GoodsCode from JBGoods x) c on c.GoodsNo = a.GoodsNo join (select d.OrderNo as ManuNo, d.SerialNo, y.GoodsCode as MaterialCode, y.GoodsName as MaterialName, y.Model as MaterialModel, y.BaseUnit as MaterialUnit, coalesce(d.Quantity, 0) as Quantity, coalesce(d.TakeQuantity, 0) as TakeQuantity, coalesce(d.UsedQty, 0) as UsedQty from SCManuOrderDetail d left join JBGoods y on y.GoodsNo = d.GoodsNo) l on l.ManuNo = a.OrderNo where (%s) and a.CheckFlag = 1 order by a.OrderDate, a.OrderNo, l.SerialNo$sql$),
    ('SqlQrySCManuDetail', '加工单汇总表', '报表', 1,
     $sql$select a.OrderNo, a.OrderDate, a.DepartmentName, a.EmployeeName, c.GoodsCode, a.GoodsName, a.Model, a.BaseUnit, a.JGQuantity, a.InStoreQty, a.UnFinishQty, a.BeginDate, a.EndDate, a.MPlanOrderNo, a.InAllFlag, a.Operator, a.Memo from V_SCManuOrderHead a join (select x.GoodsNo, x.GoodsCode from JBGoods x) c on c.GoodsNo = a.GoodsNo where (%s) and a.CheckFlag = 1 order by a.OrderDate, a.OrderNo$sql$),
    ('SqlQrySCInStoreGoodsTotal', '商品生产入库汇总表', '报表', 1,
     $sql$select c.GoodsCode, a.GoodsName, a.Model, a.BaseUnit, count(*) as Orders, sum(a.JGQuantity) as JGQuantity, sum(a.InStoreQty) as InStoreQty, sum(a.UnFinishQty) as UnFinishQty from V_SCManuOrderHead a join (select x.GoodsNo, x.GoodsCode from JBGoods x) c on c.GoodsNo = a.GoodsNo where (%s) and a.CheckFlag = 1 group by c.GoodsCode, a.GoodsName, a.Model, a.BaseUnit order by c.GoodsCode$sql$),
    ('SqlQrySCInStoreDepTotal', '部门生产入库汇总表', '报表', 1,
     $sql$select a.DepartmentCode, a.DepartmentName, c.GoodsCode, a.GoodsName, a.Model, a.BaseUnit, count(*) as Orders, sum(a.JGQuantity) as JGQuantity, sum(a.InStoreQty) as InStoreQty, sum(a.UnFinishQty) as UnFinishQty from V_SCManuOrderHead a join (select x.GoodsNo, x.GoodsCode from JBGoods x) c on c.GoodsNo = a.GoodsNo where (%s) and a.CheckFlag = 1 group by a.DepartmentCode, a.DepartmentName, c.GoodsCode, a.GoodsName, a.Model, a.BaseUnit order by a.DepartmentCode, c.GoodsCode$sql$);

-- The notes: each note (total) and its lines (detail); a receipt's lines
-- are the materials it consumed, beside its product. A line's unit is its
-- goods' base unit, in which its quantity and cost price are.
CREATE TEMP TABLE pq_notes (Tbl text, Extra text, ExtraLines text, TotalKey citext, TotalZh citext,
                            DetailKey citext, DetailZh citext);
INSERT INTO pq_notes VALUES
    ('SCTakeMaterial', '', ', x.RelatedOrderNo as ManuOrderNo', 'SQLQryTakeMateriTotal', '领料单汇总表',
     'SQLQryTakeMaterialDetail', '领料单明细表'),
    ('SCReturnMaterial', '', ', x.RelatedOrderNo as ManuOrderNo', 'QryTakeReMaterialTotal', '退料单汇总表',
     'SQLQryTakeReMaterialDetail', '退料单明细表'),
    ('SCInStoreOrder',
     ', h.ManuOrderNo, g.GoodsCode, coalesce(g.GoodsName, h.GoodsName) as GoodsName, coalesce(g.Model, h.Model) as Model, coalesce(g.BaseUnit, h.BaseUnit) as BaseUnit, coalesce(h.Quantity, 0) as Quantity, h.CKPrice',
     ', coalesce(x.TakeQuantity, 0) as TakeQuantity, coalesce(x.UsedQty, 0) as UsedQty',
     'SqlQrySCInStoreTotal', '生产验收入库汇总表', 'SqlSqySCInStoreDetail', '生产验收入库明细表');
CREATE TEMP TABLE pq_heads AS
SELECT n.*,
       format($h$(select h.OrderNo, h.OrderDate, s.StoreName, p.DepartmentCode, p.DepartmentName, e.EmployeeName%s, coalesce(h.CKAmount, 0) as CKAmount, h.Operator, coalesce(h.CheckFlag, 0) as CheckFlag, coalesce(h.RedFlag, 0) as RedFlag, h.Memo from %s h left join JBStore s on s.StoreNo = h.StoreNo left join JBDepartMent p on p.DepartmentNo = h.DepartmentNo left join JBEmployee e on e.EmployeeNo = h.EmployeeNo%s) a$h$,
              n.Extra, n.Tbl, CASE WHEN n.Extra = '' THEN '' ELSE ' left join JBGoods g on g.GoodsNo = h.GoodsNo' END) AS Head,
       format($l$(select x.OrderNo as NoteNo, x.SerialNo, y.GoodsCode as MaterialCode, y.GoodsName as MaterialName, y.Model as MaterialModel, y.BaseUnit as MaterialUnit, coalesce(x.Quantity, 0) as Quantity, coalesce(x.CKPrice, 0) as CKPrice, coalesce(x.CKAmount, 0) as CKAmount%s from %sDetail x left join JBGoods y on y.GoodsNo = x.GoodsNo where x.GoodsNo is not null) l$l$,
              n.ExtraLines, n.Tbl) AS Lines
FROM pq_notes n;
INSERT INTO XTSqlData (DataNo, Name, DataType, ClientUseFlag, DataSql)
SELECT h.TotalKey, h.TotalZh, '报表', 1,
       CASE WHEN h.Extra = ''
            THEN format($sql$select a.*, coalesce(t.Quantity, 0) as Quantity, t.ManuOrders from %s left join lateral (select sum(x.Quantity) as Quantity, string_agg(distinct CAST(x.RelatedOrderNo AS text), ',') as ManuOrders from %sDetail x where x.OrderNo = a.OrderNo) t on true where %%s order by a.OrderDate, a.OrderNo$sql$, h.Head, h.Tbl)
            ELSE format($sql$select a.* from %s where %%s order by a.OrderDate, a.OrderNo$sql$, h.Head) END
FROM pq_heads h
UNION ALL
SELECT h.DetailKey, h.DetailZh, '报表', 1,
       CASE WHEN h.Extra = ''
            THEN format($sql$select a.OrderNo, a.OrderDate, a.StoreName, a.DepartmentName, l.SerialNo, l.MaterialCode as GoodsCode, l.MaterialName as GoodsName, l.MaterialModel as Model, l.MaterialUnit as Unit, l.Quantity, l.CKPrice, l.CKAmount, l.ManuOrderNo, a.EmployeeName, a.Operator, a.CheckFlag, a.RedFlag, a.Memo from %s join %s on l.NoteNo = a.OrderNo where %%s order by a.OrderDate, a.OrderNo, l.SerialNo$sql$, h.Head, h.Lines)
            ELSE format($sql$select a.OrderNo, a.OrderDate, a.StoreName, a.DepartmentName, a.ManuOrderNo, a.GoodsCode as ProductCode, a.GoodsName as ProductName, a.Quantity as ProductQty, l.SerialNo, l.MaterialCode as GoodsCode, l.MaterialName as GoodsName, l.MaterialModel as Model, l.MaterialUnit as Unit, l.Quantity, l.TakeQuantity, l.UsedQty, l.CKPrice, l.CKAmount, a.EmployeeName, a.Operator, a.CheckFlag, a.RedFlag, a.Memo from %s join %s on l.NoteNo = a.OrderNo where %%s order by a.OrderDate, a.OrderNo, l.SerialNo$sql$, h.Head, h.Lines) END
FROM pq_heads h;
DROP TABLE pq_heads, pq_notes;

-- Issues and returns per goods and per department between two dates: the
-- parameters stand once in p; an empty text asks for everything.
INSERT INTO XTSqlData (DataNo, Name, DataType, ClientUseFlag, DataSql) VALUES
    ('SqlQrySCTakeGoodsTotal', '商品领料汇总表', '报表', 1,
     $sql$select g.GoodsCode, g.GoodsName, g.Model, g.BaseUnit, sum(m.TakeQty) as TakeQty, sum(m.ReturnQty) as ReturnQty, sum(m.TakeQty - m.ReturnQty) as UsedQty, g.GoodsNo from (select CAST(:BeginDate AS timestamp)::date as b, CAST(:EndDate AS timestamp)::date as e, coalesce(CAST(:GoodsCode AS text), '') as gc, coalesce(CAST(:GoodsName AS text), '') as gn) p cross join lateral (select d.GoodsNo, coalesce(d.Quantity, 0) as TakeQty, 0 as ReturnQty from SCTakeMaterial h join SCTakeMaterialDetail d on d.OrderNo = h.OrderNo where h.CheckFlag = 1 and h.OrderDate::date between p.b and p.e union all select d.GoodsNo, 0, coalesce(d.Quantity, 0) from SCReturnMaterial h join SCReturnMaterialDetail d on d.OrderNo = h.OrderNo where h.CheckFlag = 1 and h.OrderDate::date between p.b and p.e) m join JBGoods g on g.GoodsNo = m.GoodsNo where strpos(lower(g.GoodsCode), lower(p.gc)) > 0 and strpos(lower(g.GoodsName), lower(p.gn)) > 0 group by g.GoodsNo, g.GoodsCode, g.GoodsName, g.Model, g.BaseUnit order by g.GoodsCode$sql$),
    ('SqlQrySCTakeDepGoodsTotal', '部门车间领料汇总表', '报表', 1,
     $sql$select t.DepartmentCode, t.DepartmentName, g.GoodsCode, g.GoodsName, g.Model, g.BaseUnit, sum(m.TakeQty) as TakeQty, sum(m.ReturnQty) as ReturnQty, sum(m.TakeQty - m.ReturnQty) as UsedQty from (select CAST(:BeginDate AS timestamp)::date as b, CAST(:EndDate AS timestamp)::date as e, coalesce(CAST(:DepartmentCode AS text), '') as dc, coalesce(CAST(:DepartmentName AS text), '') as dn, coalesce(CAST(:GoodsCode AS text), '') as gc, coalesce(CAST(:GoodsName AS text), '') as gn) p cross join lateral (select h.DepartmentNo, d.GoodsNo, coalesce(d.Quantity, 0) as TakeQty, 0 as ReturnQty from SCTakeMaterial h join SCTakeMaterialDetail d on d.OrderNo = h.OrderNo where h.CheckFlag = 1 and h.OrderDate::date between p.b and p.e union all select h.DepartmentNo, d.GoodsNo, 0, coalesce(d.Quantity, 0) from SCReturnMaterial h join SCReturnMaterialDetail d on d.OrderNo = h.OrderNo where h.CheckFlag = 1 and h.OrderDate::date between p.b and p.e) m join JBGoods g on g.GoodsNo = m.GoodsNo join JBDepartMent t on t.DepartmentNo = m.DepartmentNo where strpos(lower(g.GoodsCode), lower(p.gc)) > 0 and (p.gn = '' or lower(g.GoodsName) = lower(p.gn)) and strpos(lower(t.DepartmentCode), lower(p.dc)) > 0 and (p.dn = '' or lower(t.DepartmentName) = lower(p.dn)) group by t.DepartmentCode, t.DepartmentName, g.GoodsNo, g.GoodsCode, g.GoodsName, g.Model, g.BaseUnit order by t.DepartmentCode, g.GoodsCode$sql$);

INSERT INTO XTSqlDataE (DataNo, Name, DataType, ClientUseFlag, DataSql)
SELECT d.DataNo, e.Name, 'Report', d.ClientUseFlag, d.DataSql
FROM XTSqlData d
JOIN (VALUES ('SQLQryMaterialAny', 'materiel requirement analyse'), ('SqlQrySCMPDetail', 'MPS Bill Summary'),
             ('SqlQrySCMPTotal', 'Goods MPS summary'), ('SqlQrySCManuDetail_TT', 'Manufacture Bill'),
             ('SqlQrySCManuDetail', 'Manufacture bill summary'),
             ('SqlQrySCInStoreGoodsTotal', 'Goods manufacture In-Stock summary'),
             ('SqlQrySCInStoreDepTotal', 'Department manufacture In-Stock summary'),
             ('SqlSqySCInStoreDetail', 'Manufacture Stock-in'), ('SqlQrySCInStoreTotal', 'Manufacture Stock-in summary'),
             ('SqlQrySCTakeGoodsTotal', 'Goods taken material summary'),
             ('SqlQrySCTakeDepGoodsTotal', 'Workshop taken material summary'),
             ('SQLQryTakeMaterialDetail', 'Taken-material Bill list'),
             ('SQLQryTakeMateriTotal', 'Taken-material Bill summary'),
             ('SQLQryTakeReMaterialDetail', 'Returned-material Bill list'),
             ('QryTakeReMaterialTotal', 'Returned-material Bill summary')) AS e(DataNo, Name)
    ON e.DataNo = d.DataNo;

-- Grid columns: the captions of each field, then each key's fields in
-- order ("-" hidden, "*" the key column).
CREATE TEMP TABLE pq_captions (Field citext PRIMARY KEY, Zh citext, En citext, Width integer);
INSERT INTO pq_captions VALUES
    ('OrderNo', '单据编号', 'Bill No', 110), ('OrderDate', '单据日期', 'Date', 130),
    ('GoodsNo', '商品内码', 'Goods No', 80), ('GoodsCode', '商品编号', 'Goods Code', 90),
    ('GoodsName', '商品名称', 'Goods Name', 150), ('Model', '规格型号', 'Model', 80), ('BaseUnit', '单位', 'Unit', 50),
    ('Unit', '单位', 'Unit', 50), ('SerialNo', '行号', 'Line', 40),
    ('ProductCode', '成品编号', 'Product code', 90), ('ProductName', '成品名称', 'Product name', 150),
    ('ProductQty', '入库数量', 'Received', 80),
    ('OrderQty', '加工单需用数', 'Required', 90), ('TakeQty', '领料数量', 'Issued', 80),
    ('MaterialQty', '尚需领用数', 'Still needed', 90), ('StQty', '当前库存', 'Stock', 80),
    ('DiffQty', '库存余缺', 'Surplus/shortage', 90),
    ('Quantity', '数量', 'Quantity', 80), ('ManuQuantity', '已下加工单数', 'In manufacture', 90),
    ('UnManuQty', '未下加工单数', 'Not yet ordered', 90), ('Plans', '计划单数', 'Plans', 60),
    ('FinishDate', '计划完工日期', 'Finish date', 100), ('SaleORder', '销售订单', 'Sales order', 110),
    ('StopFlag', '中止', 'Stopped', 40),
    ('JGQuantity', '加工数量', 'Manufacture qty', 80), ('InStoreQty', '已入库数', 'Received', 80),
    ('UnFinishQty', '未完工数', 'Unfinished', 80), ('Orders', '加工单数', 'Orders', 60),
    ('TakeQuantity', '已领数量', 'Issued', 80), ('UsedQty', '已耗用数', 'Used', 80),
    ('UnTakeQty', '未领数量', 'Not issued', 80), ('BeginDate', '开工日期', 'Start date', 100),
    ('EndDate', '完工日期', 'End date', 100), ('MPlanOrderNo', '主生产计划', 'MPS Bill', 110),
    ('InAllFlag', '完工', 'Completed', 40),
    ('DepartmentCode', '部门车间编号', 'Department code', 90), ('DepartmentName', '部门车间', 'Department', 100),
    ('EmployeeName', '经手人', 'Handler', 80), ('StoreName', '仓库名称', 'Warehouse', 100),
    ('ManuOrderNo', '加工单号', 'Manufacture bill', 110), ('ManuOrders', '加工单号', 'Manufacture bills', 150),
    ('ReturnQty', '退料数量', 'Returned', 80), ('CKPrice', '成本价', 'Cost Price', 80),
    ('CKAmount', '成本金额', 'Cost Amount', 90), ('Operator', '制单人', 'Operator', 70),
    ('CheckFlag', '审核', 'Audited', 40), ('RedFlag', '冲红', 'Red', 40), ('Memo', '备注', 'Memo', 150);
CREATE TEMP TABLE pq_fields (DataNo citext, Fields text[]);
INSERT INTO pq_fields VALUES
    ('SQLQryMaterialAny', '{*GoodsCode,GoodsName,Model,BaseUnit,OrderQty,TakeQty,MaterialQty,StQty,DiffQty,-GoodsNo}'),
    ('SqlQrySCMPDetail', '{*OrderNo,OrderDate,GoodsCode,GoodsName,Model,BaseUnit,Quantity,ManuQuantity,UnManuQty,FinishDate,SaleORder,Operator,CheckFlag,StopFlag,Memo}'),
    ('SqlQrySCMPTotal', '{*GoodsCode,GoodsName,Model,BaseUnit,Plans,Quantity,ManuQuantity,UnManuQty}'),
    ('SqlQrySCManuDetail_TT', '{*OrderNo,OrderDate,DepartmentName,ProductCode,ProductName,JGQuantity,GoodsCode,GoodsName,Model,BaseUnit,Quantity,TakeQuantity,UsedQty,UnTakeQty,EmployeeName,Operator,Memo,-SerialNo}'),
    ('SqlQrySCManuDetail', '{*OrderNo,OrderDate,DepartmentName,GoodsCode,GoodsName,Model,BaseUnit,JGQuantity,InStoreQty,UnFinishQty,BeginDate,EndDate,MPlanOrderNo,InAllFlag,EmployeeName,Operator,Memo}'),
    ('SqlQrySCInStoreGoodsTotal', '{*GoodsCode,GoodsName,Model,BaseUnit,Orders,JGQuantity,InStoreQty,UnFinishQty}'),
    ('SqlQrySCInStoreDepTotal', '{DepartmentCode,DepartmentName,*GoodsCode,GoodsName,Model,BaseUnit,Orders,JGQuantity,InStoreQty,UnFinishQty}'),
    ('SqlSqySCInStoreDetail', '{*OrderNo,OrderDate,StoreName,DepartmentName,ManuOrderNo,ProductCode,ProductName,ProductQty,GoodsCode,GoodsName,Model,Unit,Quantity,TakeQuantity,UsedQty,CKPrice,CKAmount,EmployeeName,Operator,CheckFlag,RedFlag,Memo,-SerialNo}'),
    ('SqlQrySCInStoreTotal', '{*OrderNo,OrderDate,StoreName,DepartmentName,ManuOrderNo,GoodsCode,GoodsName,Model,BaseUnit,Quantity,CKPrice,CKAmount,EmployeeName,Operator,CheckFlag,RedFlag,Memo,-DepartmentCode}'),
    ('SqlQrySCTakeGoodsTotal', '{*GoodsCode,GoodsName,Model,BaseUnit,TakeQty,ReturnQty,UsedQty,-GoodsNo}'),
    ('SqlQrySCTakeDepGoodsTotal', '{DepartmentCode,*DepartmentName,GoodsCode,GoodsName,Model,BaseUnit,TakeQty,ReturnQty,UsedQty}'),
    ('SQLQryTakeMaterialDetail', '{*OrderNo,OrderDate,StoreName,DepartmentName,GoodsCode,GoodsName,Model,Unit,Quantity,CKPrice,CKAmount,ManuOrderNo,EmployeeName,Operator,CheckFlag,RedFlag,Memo,-SerialNo}'),
    ('SQLQryTakeMateriTotal', '{*OrderNo,OrderDate,StoreName,DepartmentName,Quantity,CKAmount,ManuOrders,EmployeeName,Operator,CheckFlag,RedFlag,Memo,-DepartmentCode}'),
    ('SQLQryTakeReMaterialDetail', '{*OrderNo,OrderDate,StoreName,DepartmentName,GoodsCode,GoodsName,Model,Unit,Quantity,CKPrice,CKAmount,ManuOrderNo,EmployeeName,Operator,CheckFlag,RedFlag,Memo,-SerialNo}'),
    ('QryTakeReMaterialTotal', '{*OrderNo,OrderDate,StoreName,DepartmentName,Quantity,CKAmount,ManuOrders,EmployeeName,Operator,CheckFlag,RedFlag,Memo,-DepartmentCode}');
SELECT AddSqlFields('pq_fields', 'pq_captions');
DROP TABLE pq_fields, pq_captions;
