-- The assembly and dismantling queries: a total (one row per note) and a
-- detail (one row per component line) of each, stored SQL in both builds,
-- grid columns, condition-dialog fields and modules (their default print
-- templates in templates.sql). The note's columns stand under the alias a and its product
-- under f, so the panels filter on OrderDate, OrderNo (a.OrderNo),
-- StoreName and f.GoodsName alike in both windows. A component's quantity
-- and cost price are in the goods' base unit, which the detail names.
CREATE TEMP TABLE aq_kinds (Tbl citext, TotalKey citext, DetailKey citext, TotalModule citext, DetailModule citext,
                            TotalZh citext, TotalEn citext, DetailZh citext, DetailEn citext, Id integer);
INSERT INTO aq_kinds VALUES
    ('CKCombine', 'SQLQryCKCombineTotal', 'SQLQryCKCombineDetail', 'frmQryCKCombineTotal', 'frmQryCKCombineDetail',
     '商品组装汇总表', 'Assembling   bill summary', '商品组装明细表', 'Assembling   bill list', 6350),
    ('CKDepart', 'SQLQryCKDepartTotal', 'SQLQryCKDepartdetail', 'frmQryCKDepartTotal', 'frmQryCKDepartDetail',
     '商品拆卸汇总表', 'Teardown bill summary', '商品拆卸明细表', 'Teardown bill list', 6352);

INSERT INTO XTSqlData (DataNo, Name, DataType, ClientUseFlag, DataSql)
SELECT k.TotalKey, k.TotalZh, '报表', 1,
       format($sql$select a.*, f.GoodsCode, f.GoodsName, f.Model, f.BaseUnit from (select h.OrderNo, h.OrderDate, h.GoodsNo, s.StoreName, h.Quantity, h.CKPrice, h.CKAmount, p.DepartmentName, e.EmployeeName, h.Operator, h.CheckFlag, h.RedFlag, h.Memo from %s h left join JBStore s on s.StoreNo = h.StoreNo left join JBDepartMent p on p.DepartmentNo = h.DepartmentNo left join JBEmployee e on e.EmployeeNo = h.EmployeeNo) a left join JBGoods f on f.GoodsNo = a.GoodsNo where %%s order by a.OrderDate, a.OrderNo$sql$, k.Tbl)
FROM aq_kinds k
UNION ALL
SELECT k.DetailKey, k.DetailZh, '报表', 1,
       format($sql$select a.*, f.GoodsCode as ProductCode, f.GoodsName as ProductName, g.GoodsCode, g.GoodsName, g.Model, g.BaseUnit from (select h.OrderNo, h.OrderDate, h.GoodsNo as ProductNo, h.Quantity as ProductQuantity, s.StoreName, d.SerialNo, d.GoodsNo, d.Unit, d.Quantity, d.CKPrice, d.CKAmount, e.EmployeeName, h.Operator, h.CheckFlag, h.Memo from %s h join %sDetail d on d.OrderNo = h.OrderNo left join JBStore s on s.StoreNo = h.StoreNo left join JBEmployee e on e.EmployeeNo = h.EmployeeNo where coalesce(d.GoodsNo, '') <> '') a left join JBGoods f on f.GoodsNo = a.ProductNo left join JBGoods g on g.GoodsNo = a.GoodsNo where %%s order by a.OrderDate, a.OrderNo, a.SerialNo$sql$, k.Tbl, k.Tbl)
FROM aq_kinds k;
INSERT INTO XTSqlDataE (DataNo, Name, DataType, ClientUseFlag, DataSql)
SELECT d.DataNo, CASE WHEN d.DataNo = k.TotalKey THEN k.TotalEn ELSE k.DetailEn END, 'Report', d.ClientUseFlag,
       d.DataSql
FROM XTSqlData d JOIN aq_kinds k ON d.DataNo IN (k.TotalKey, k.DetailKey);

CREATE TEMP TABLE aq_captions (Field citext PRIMARY KEY, Zh citext, En citext, Width integer);
INSERT INTO aq_captions VALUES
    ('OrderNo', '单据编号', 'Bill No', 120), ('OrderDate', '单据日期', 'Date', 130),
    ('StoreName', '仓库', 'Warehouse', 100), ('DepartmentName', '部门', 'Department', 80),
    ('EmployeeName', '业务员', 'Salesman', 80), ('Operator', '制单人', 'Operator', 70),
    ('CheckFlag', '审核', 'Audited', 40), ('RedFlag', '红单', 'Red Bill', 40), ('Memo', '备注', 'Memo', 150),
    ('GoodsNo', '商品编号', 'Goods No', 80), ('ProductNo', '成品编号', 'Product No', 80),
    ('ProductCode', '成品代码', 'Product code', 90), ('ProductName', '成品名称', 'Product name', 150),
    ('ProductQuantity', '成品数量', 'Product quantity', 80), ('SerialNo', '行号', 'Line', 40),
    ('GoodsCode', '商品代码', 'Goods Code', 90), ('GoodsName', '商品名称', 'Goods Name', 150),
    ('Model', '规格型号', 'Model', 80), ('BaseUnit', '单位', 'Unit', 50), ('Unit', '单位', 'Unit', 50),
    ('Quantity', '数量', 'Quantity', 80), ('CKPrice', '成本价', 'Cost Price', 80),
    ('CKAmount', '成本金额', 'Cost Amount', 90);
CREATE TEMP TABLE aq_fields (DataNo citext, Fields text[]);
INSERT INTO aq_fields
SELECT k.TotalKey, CAST('{*OrderNo,OrderDate,StoreName,GoodsCode,GoodsName,Model,BaseUnit,Quantity,CKPrice,CKAmount,DepartmentName,EmployeeName,Operator,CheckFlag,RedFlag,Memo,-GoodsNo}' AS text[])
FROM aq_kinds k
UNION ALL
SELECT k.DetailKey, CAST('{*OrderNo,OrderDate,StoreName,ProductCode,ProductName,ProductQuantity,GoodsCode,GoodsName,Model,BaseUnit,Quantity,CKPrice,CKAmount,EmployeeName,Operator,CheckFlag,Memo,-SerialNo,-ProductNo,-GoodsNo,-Unit}' AS text[])
FROM aq_kinds k;
SELECT AddSqlFields('aq_fields', 'aq_captions');
DROP TABLE aq_fields, aq_captions;

CREATE TEMP TABLE aq_conditions (SerialNo integer, FieldsName citext, Zh citext, En citext, DataType integer,
                                 TypeValue integer, DetailOnly boolean);
INSERT INTO aq_conditions VALUES
    (1, 'a.OrderDate', '单据日期', 'Date', 3, 2, false), (2, 'a.OrderNo', '单据编号', 'Bill No', 1, 1, false),
    (3, 'a.StoreName', '仓库', 'Warehouse', 1, 1, false), (4, 'f.GoodsCode', '成品代码', 'Product code', 1, 1, false),
    (5, 'f.GoodsName', '成品名称', 'Product name', 1, 1, false), (6, 'a.Memo', '备注', 'Memo', 1, 1, false),
    (7, 'g.GoodsCode', '商品代码', 'Goods Code', 1, 1, true), (8, 'g.GoodsName', '商品名称', 'Goods Name', 1, 1, true);
INSERT INTO XTFCondition (ModuleNo, FieldsName, CFieldName, DataType, TypeValue)
SELECT m.ModuleNo, c.FieldsName, c.Zh, c.DataType, c.TypeValue
FROM (SELECT TotalModule, false FROM aq_kinds UNION ALL SELECT DetailModule, true FROM aq_kinds) AS m(ModuleNo, Detail)
JOIN aq_conditions c ON m.Detail OR NOT c.DetailOnly ORDER BY m.ModuleNo, c.SerialNo;
INSERT INTO XTFConditionE (ModuleNo, FieldsName, CFieldName, DataType, TypeValue)
SELECT m.ModuleNo, c.FieldsName, c.En, c.DataType, c.TypeValue
FROM (SELECT TotalModule, false FROM aq_kinds UNION ALL SELECT DetailModule, true FROM aq_kinds) AS m(ModuleNo, Detail)
JOIN aq_conditions c ON m.Detail OR NOT c.DetailOnly ORDER BY m.ModuleNo, c.SerialNo;
DROP TABLE aq_conditions;

-- The four windows under the warehouse menu's document reports (this
-- file's ids: 6350 to 6359).
INSERT INTO XTModule (ModuleId, ModuleNo, ModuleName, IsMain, AutoCode)
SELECT k.Id, k.TotalModule, k.TotalZh, 1, '000503' FROM aq_kinds k
UNION ALL
SELECT k.Id + 1, k.DetailModule, k.DetailZh, 1, '000503' FROM aq_kinds k;
INSERT INTO XTModuleE (ModuleId, ModuleNo, ModuleName, IsMain, AutoCode)
SELECT m.ModuleId, m.ModuleNo, CASE WHEN m.ModuleNo = k.TotalModule THEN k.TotalEn ELSE k.DetailEn END, m.IsMain,
       m.AutoCode
FROM XTModule m JOIN aq_kinds k ON m.ModuleNo IN (k.TotalModule, k.DetailModule);
DROP TABLE aq_kinds;
