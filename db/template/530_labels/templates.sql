-- Default label templates: one label per row of the window's print rows, the
-- barcode in Code 128 (any text) or EAN-13 (a code the symbology refuses is
-- left blank, and the window names its goods). The sign is the price's
-- format: a goods without a price prints none.
DO $$
DECLARE
    t record;
BEGIN
    FOR t IN SELECT * FROM (VALUES ('{条码标签|Barcode label}', 'code128'), ('{EAN-13条码标签|EAN-13 barcode label}', 'ean13')) AS v(name, sym) LOOP
        PERFORM AddDefaultReport('frmPrintBarcode', CAST(t.name AS citext), replace(replace($xml$<HalvantaReport version="1" title="{name}">
 <Band type="MasterData" name="Label" height="30" dataset="frDBDataSet1">
  <Text width="60" height="6" bold="1">[GoodsName]</Text>
  <Text y="6" width="30" height="5">[GoodsCode]</Text><Text x="30" y="6" width="30" height="5" align="right" format="{￥|¥}0.00####">[SRefPrice]</Text>
  <Barcode y="12" width="60" height="16" type="{sym}" showText="1">[BarCode]</Barcode>
 </Band>
</HalvantaReport>$xml$, '{name}', t.name), '{sym}', t.sym));
    END LOOP;
END $$;
