-- Default label templates: one label per row of the window's print rows, the
-- barcode in Code 128 (any text) or EAN-13 (the engine crosses out a code
-- the symbology refuses).
SELECT AddDefaultReport('frmPrintBarcode', '条码标签', $xml$<HalvantaReport version="1" title="条码标签">
 <Band type="MasterData" name="Label" height="30" dataset="frDBDataSet1">
  <Text width="60" height="6" bold="1">[GoodsName]</Text>
  <Text y="6" width="30" height="5">[GoodsCode]</Text><Text x="30" y="6" width="30" height="5" align="right">￥[SRefPrice]</Text>
  <Barcode y="12" width="60" height="16" type="code128" showText="1">[BarCode]</Barcode>
 </Band>
</HalvantaReport>$xml$);
SELECT AddDefaultReport('frmPrintBarcode', 'EAN-13条码标签', $xml$<HalvantaReport version="1" title="EAN-13条码标签">
 <Band type="MasterData" name="Label" height="30" dataset="frDBDataSet1">
  <Text width="60" height="6" bold="1">[GoodsName]</Text>
  <Text y="6" width="30" height="5">[GoodsCode]</Text><Text x="30" y="6" width="30" height="5" align="right">￥[SRefPrice]</Text>
  <Barcode y="12" width="60" height="16" type="ean13" showText="1">[BarCode]</Barcode>
 </Band>
</HalvantaReport>$xml$);
