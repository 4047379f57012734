-- The stored SQL of the two structure windows in both builds, their grid
-- columns and condition fields. The tree window keeps its report list
-- hidden; its text is the structure Expand prints. The where-used text puts
-- every row under the alias a, so its panel filters on the component's
-- GoodsCode and GoodsName.
INSERT INTO XTSqlData (DataNo, Name, DataType, ClientUseFlag, DataSql) VALUES
    ('SQLQrySCBOM', '物料清单', '报表', 1,
     $sql$select a.* from Expand('', '') a where %s order by a.Serial$sql$),
    ('SQLQryCSCBOM', '产品结构逆向展开', '报表', 1,
     $sql$select a.* from (select g.GoodsCode, g.GoodsName, g.Model, g.BaseUnit, u.Level, p.GoodsCode as ParentCode, p.GoodsName as ParentName, p.Model as ParentModel, p.BaseUnit as ParentUnit, u.Quantity, u.Cycle, u.Sort from BomWhereUsed() u join JBGoods g on g.GoodsNo = u.GoodsNo join JBGoods p on p.GoodsNo = u.ParentNo) a where %s order by a.GoodsCode, a.Sort$sql$);
INSERT INTO XTSqlDataE (DataNo, Name, DataType, ClientUseFlag, DataSql)
SELECT d.DataNo, e.Name, 'Report', d.ClientUseFlag, d.DataSql
FROM XTSqlData d
JOIN (VALUES ('SQLQrySCBOM', 'Material list'), ('SQLQryCSCBOM', 'BOM converse explosion')) AS e(DataNo, Name)
    ON e.DataNo = d.DataNo;

CREATE TEMP TABLE bom_captions (Field citext PRIMARY KEY, Zh citext, En citext, Width integer);
INSERT INTO bom_captions VALUES
    ('Serial', '序号', 'No', 40), ('RootNo', '成品编号', 'Product No', 80), ('Level', '层次', 'Level', 40),
    ('L', '层次码', 'Level code', 60), ('ParentNo', '上级商品编号', 'Parent No', 80), ('GoodsNo', '商品编号', 'Goods No', 80),
    ('GoodsCode', '商品代码', 'Goods code', 90), ('GoodsName', '商品名称', 'Goods name', 160),
    ('ShowName', '商品名称', 'Goods name', 200), ('Model', '规格', 'Model', 90), ('BaseUnit', '基本单位', 'Unit', 60),
    ('Quantity', '数量', 'Quantity', 70), ('TotalQuantity', '总数量', 'Total quantity', 80),
    ('LoseRate', '损耗率(%)', 'wasting rate(%)', 70), ('Cycle', '循环', 'Cycle', 40),
    ('ParentCode', '上级商品代码', 'Parent code', 90), ('ParentName', '上级商品名称', 'Parent name', 160),
    ('ParentModel', '上级规格', 'Parent model', 90), ('ParentUnit', '上级单位', 'Parent unit', 60),
    ('Sort', '路径', 'Path', 80);
CREATE TEMP TABLE bom_fields (DataNo citext, Fields text[]);
INSERT INTO bom_fields VALUES
    ('SQLQrySCBOM', '{-Serial,-RootNo,Level,-L,-ParentNo,-GoodsNo,GoodsCode,-GoodsName,ShowName,Model,BaseUnit,Quantity,TotalQuantity,LoseRate,-Cycle}'),
    ('SQLQryCSCBOM', '{GoodsCode,GoodsName,Model,BaseUnit,Level,ParentCode,ParentName,ParentModel,ParentUnit,Quantity,-Cycle,-Sort}');
SELECT AddSqlFields('bom_fields', 'bom_captions');
DROP TABLE bom_fields, bom_captions;

-- The where-used window's condition fields.
INSERT INTO XTFCondition (ModuleNo, FieldsName, CFieldName, DataType, TypeValue) VALUES
    ('frmSCCBOM', 'a.GoodsCode', '半成品编号', 1, 1), ('frmSCCBOM', 'a.GoodsName', '半成品名称', 1, 1),
    ('frmSCCBOM', 'a.ParentCode', '上级商品代码', 1, 1), ('frmSCCBOM', 'a.ParentName', '上级商品名称', 1, 1),
    ('frmSCCBOM', 'a.Level', '层次', 2, 1);
INSERT INTO XTFConditionE (ModuleNo, FieldsName, CFieldName, DataType, TypeValue) VALUES
    ('frmSCCBOM', 'a.GoodsCode', 'Code', 1, 1), ('frmSCCBOM', 'a.GoodsName', 'Name', 1, 1),
    ('frmSCCBOM', 'a.ParentCode', 'Parent code', 1, 1), ('frmSCCBOM', 'a.ParentName', 'Parent name', 1, 1),
    ('frmSCCBOM', 'a.Level', 'Level', 2, 1);

-- Both windows under the production menu (this file's ids: 4250 to 4259);
-- saving a list takes the tree window's edit right.
INSERT INTO XTModule (ModuleId, ModuleNo, ModuleName, IsMain, AutoCode) VALUES
    (4250, 'frmSCBom', '物料清单', 1, '0006'),
    (4251, 'frmSCCBOM', '产品结构逆向展开', 1, '0006');
INSERT INTO XTModuleE (ModuleId, ModuleNo, ModuleName, IsMain, AutoCode)
SELECT m.ModuleId, m.ModuleNo, e.Name, m.IsMain, m.AutoCode
FROM XTModule m
JOIN (VALUES ('frmSCBom', 'Material list'), ('frmSCCBOM', 'BOM converse explosion')) AS e(ModuleNo, Name)
    ON e.ModuleNo = m.ModuleNo;
