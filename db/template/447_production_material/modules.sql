-- The three windows with rights of their own (this folder's ids: 4470 to
-- 4479): the issue and return notes under the warehouse's material group,
-- the receipt under production; both groups' kinds reach 反审核. The
-- pickers carry none. Default print templates: the header, then the lines.
INSERT INTO XTModule (ModuleId, ModuleNo, ModuleName, IsMain, AutoCode) VALUES
    (4470, 'frmSCTakeMaterial', '领料单', 1, '000501'),
    (4471, 'frmReturnMaterial', '退料单', 1, '000501'),
    (4472, 'frmSCInStoreOrder', '生产验收入库单', 1, '0006');
INSERT INTO XTModuleE (ModuleId, ModuleNo, ModuleName, IsMain, AutoCode)
SELECT m.ModuleId, m.ModuleNo, e.Name, m.IsMain, m.AutoCode
FROM XTModule m
JOIN (VALUES ('frmSCTakeMaterial', 'Taken-material Bill'), ('frmReturnMaterial', 'Returned-material  Bill'),
             ('frmSCInStoreOrder', 'Manufacture Stock-in')) AS e(ModuleNo, Name)
    ON e.ModuleNo = m.ModuleNo;

SELECT AddDefaultReport(CAST(t.Module AS citext), CAST(t.Zh AS citext), replace(replace($xml$<HalvantaReport version="1" title="@">
 <Band type="ReportTitle" name="Title" height="12"><Text width="190" height="10" size="16" bold="1" align="center">@</Text></Band>
 <Band type="MasterData" name="Head" height="22" dataset="frDBDataSet2">
  <Text width="62">单号：[OrderNo]</Text><Text x="64" width="62">日期：[OrderDate]</Text><Text x="128" width="62">仓库：[StoreName]</Text>
  <Text y="7" width="62">部门车间：[DepartmentName]</Text><Text x="64" y="7" width="62">生产工人：[EmployeeName]</Text>#
  <Text y="14" width="25" frame="ltrb" bold="1">商品代码</Text><Text x="25" y="14" width="60" frame="ltrb" bold="1">商品名称</Text><Text x="85" y="14" width="20" frame="ltrb" bold="1">单位</Text><Text x="105" y="14" width="25" frame="ltrb" bold="1" align="right">数量</Text><Text x="130" y="14" width="30" frame="ltrb" bold="1" align="right">成本价</Text><Text x="160" y="14" width="30" frame="ltrb" bold="1" align="right">成本金额</Text>
 </Band>
 <Band type="DetailData" name="Lines" height="7" dataset="frDBDataSet1" masterField="OrderNo" detailField="OrderNo">
  <Text width="25" frame="ltrb">[GoodsCode]</Text><Text x="25" width="60" frame="ltrb">[GoodsName]</Text><Text x="85" width="20" frame="ltrb">[BaseUnit]</Text><Text x="105" width="25" frame="ltrb" align="right">[Quantity]</Text><Text x="130" width="30" frame="ltrb" align="right">[CKPrice]</Text><Text x="160" width="30" frame="ltrb" align="right">[CKAmount]</Text>
 </Band>
 <Band type="ReportSummary" name="Foot" height="8"><Text y="2" width="90">打印人：[操作员]</Text></Band>
</HalvantaReport>$xml$, '@', t.Zh), '#', t.Extra))
FROM (VALUES ('frmSCTakeMaterial', '领料单', ''), ('frmReturnMaterial', '退料单', ''),
             ('frmSCInStoreOrder', '生产验收入库单',
              '<Text x="128" y="7" width="62">入库：[GoodsName] [Quantity] [BaseUnit]</Text>'))
    AS t(Module, Zh, Extra);
