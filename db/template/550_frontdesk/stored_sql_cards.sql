-- Stored SQL of the card, point-band, top-up and voucher lists and the card
-- picker, both builds. The import made "SQLCards" with the columns it
-- fills; the list takes it over with the balance and purchase totals. No
-- text selects a card's password.
DELETE FROM XTSqlField WHERE DataNo = 'SQLCards';
DELETE FROM XTSqlFieldE WHERE DataNo = 'SQLCards';
DELETE FROM XTSqlData WHERE DataNo = 'SQLCards';
DELETE FROM XTSqlDataE WHERE DataNo = 'SQLCards';

INSERT INTO XTSqlData (DataNo, Name, DataType, ClientUseFlag, DataSql) VALUES
    ('SQLCards', '会员资料', '基本资料', 1,
     $sql$select a.CardNo, a.CardsCode, a.HolderNAme, a.BirhtDate, a.CardType, a.SalesType, a.Discount, a.Sex, a.SendDate, a.BeginDate, a.Telephone, a.PostNo, a.Address, a.SendOperator, a.Amount, a.TotalSaleCount, a.TotalSaleAmount, a.Memo, a.StopFlag from QTCards a where %s$sql$),
    ('SQLSelectCards', '选择会员卡/储值卡', '资料选择', 1,
     $sql$select a.CardNo, a.CardsCode, a.HolderNAme, a.CardType, a.SalesType, a.Discount, a.Amount, a.Telephone from QTCards a where %s$sql$),
    ('SQLCardDiscount', '累计积分折扣设置', '基本资料', 1,
     $sql$select a.* from QTCardDiscount a where %s$sql$),
    ('SQLQTAddCardAmount', '储值卡冲值', '基本资料', 1,
     $sql$select a.*, b.HolderNAme from QTADDCardAmount a left join QTCards b on b.CardsCode = a.CardsCode where %s$sql$),
    ('SQLVoucherInfo', '购物卷/礼劵资料', '基本资料', 1,
     $sql$select a.* from QTVoucher a where %s$sql$);
INSERT INTO XTSqlDataE (DataNo, Name, DataType, ClientUseFlag, DataSql)
SELECT d.DataNo, e.Name, e.DataType, d.ClientUseFlag, d.DataSql
FROM XTSqlData d
JOIN (VALUES ('SQLCards', 'Member', 'Basic Data'),
             ('SQLSelectCards', 'Choose member cards', 'Choose Data'),
             ('SQLCardDiscount', 'The member''s discount setting', 'Basic Data'),
             ('SQLQTAddCardAmount', 'Add money to member card', 'Basic Data'),
             ('SQLVoucherInfo', 'Voucher data', 'Basic Data'))
     AS e(DataNo, Name, DataType) ON e.DataNo = d.DataNo;

INSERT INTO XTSqlField (DataNo, SerialNo, SqFieldName, SqCFieldName, FieldWidth, VisibleFlag, KeyFlag,
                        CClientName, ClientWidth, ClientVisibleFlag)
SELECT v.DataNo, v.SerialNo, v.Field, v.Caption, v.Width, v.Visible, v.KeyFlag, v.Caption, v.Width, v.Visible
FROM (VALUES
    ('SQLCards', 1, 'CardNo', '卡序号', 80, 0, 1),
    ('SQLCards', 2, 'CardsCode', '卡号', 100, 1, 0),
    ('SQLCards', 3, 'HolderNAme', '姓名', 90, 1, 0),
    ('SQLCards', 4, 'BirhtDate', '生日', 90, 1, 0),
    ('SQLCards', 5, 'CardType', '卡类型', 90, 1, 0),
    ('SQLCards', 6, 'SalesType', '优惠方式', 90, 1, 0),
    ('SQLCards', 7, 'Discount', '折扣', 60, 1, 0),
    ('SQLCards', 8, 'Sex', '性别', 40, 1, 0),
    ('SQLCards', 9, 'SendDate', '发卡日期', 90, 1, 0),
    ('SQLCards', 10, 'BeginDate', '有效日期', 90, 1, 0),
    ('SQLCards', 11, 'Telephone', '电话', 100, 1, 0),
    ('SQLCards', 12, 'Amount', '卡内金额', 80, 1, 0),
    ('SQLCards', 13, 'TotalSaleCount', '消费总次数', 80, 1, 0),
    ('SQLCards', 14, 'TotalSaleAmount', '消费总金额', 90, 1, 0),
    ('SQLCards', 15, 'StopFlag', '停用', 40, 1, 0),
    ('SQLSelectCards', 1, 'CardNo', '卡序号', 80, 0, 1),
    ('SQLSelectCards', 2, 'CardsCode', '卡编号', 100, 1, 0),
    ('SQLSelectCards', 3, 'HolderNAme', '持卡人姓名', 90, 1, 0),
    ('SQLSelectCards', 4, 'CardType', '卡类型', 90, 1, 0),
    ('SQLSelectCards', 5, 'SalesType', '优惠方式', 90, 1, 0),
    ('SQLSelectCards', 6, 'Amount', '卡内金额', 80, 1, 0),
    ('SQLSelectCards', 7, 'Telephone', '电话', 100, 1, 0),
    ('SQLCardDiscount', 1, 'IntegralNo', '序号', 80, 0, 1),
    ('SQLCardDiscount', 2, 'DownAmount', '积分下限', 100, 1, 0),
    ('SQLCardDiscount', 3, 'UpAmount', '积分上限', 100, 1, 0),
    ('SQLCardDiscount', 4, 'Discount', '折扣率(%)', 80, 1, 0),
    ('SQLQTAddCardAmount', 1, 'AddCardNo', '序号', 80, 0, 1),
    ('SQLQTAddCardAmount', 2, 'CardsCode', '卡编号', 100, 1, 0),
    ('SQLQTAddCardAmount', 3, 'HolderNAme', '持卡人姓名', 90, 1, 0),
    ('SQLQTAddCardAmount', 4, 'EndAmount', '上次卡余额', 90, 1, 0),
    ('SQLQTAddCardAmount', 5, 'Amount', '冲值金额', 90, 1, 0),
    ('SQLQTAddCardAmount', 6, 'AddDate', '冲值日期', 90, 1, 0),
    ('SQLQTAddCardAmount', 7, 'Operator', '经手人', 80, 1, 0),
    ('SQLVoucherInfo', 1, 'VoucherNo', '序号', 80, 0, 1),
    ('SQLVoucherInfo', 2, 'VoucherCode', '礼卷编号', 110, 1, 0),
    ('SQLVoucherInfo', 3, 'Amount', '礼卷面值', 80, 1, 0),
    ('SQLVoucherInfo', 4, 'BeginDate', '开始日期', 105, 1, 0),
    ('SQLVoucherInfo', 5, 'EndDate', '有效日期', 90, 1, 0),
    ('SQLVoucherInfo', 6, 'IsBack', '是否已回收', 70, 1, 0),
    ('SQLVoucherInfo', 7, 'IsWXTake', '微信领取', 70, 1, 0)
) AS v(DataNo, SerialNo, Field, Caption, Width, Visible, KeyFlag);
INSERT INTO XTSqlFieldE (DataNo, SerialNo, SqFieldName, SqCFieldName, FieldWidth, VisibleFlag, KeyFlag,
                         CClientName, ClientWidth, ClientVisibleFlag)
SELECT f.DataNo, f.SerialNo, f.SqFieldName, e.Caption, f.FieldWidth, f.VisibleFlag, f.KeyFlag,
       e.Caption, f.ClientWidth, f.ClientVisibleFlag
FROM XTSqlField f
JOIN (VALUES
    ('SQLCards', 1, 'Card Serial'), ('SQLCards', 2, 'Card No'), ('SQLCards', 3, 'Name'), ('SQLCards', 4, 'Birthday'),
    ('SQLCards', 5, 'Card Type'), ('SQLCards', 6, 'Sales Type'), ('SQLCards', 7, 'Discount'), ('SQLCards', 8, 'Sex'),
    ('SQLCards', 9, 'Issued'), ('SQLCards', 10, 'Valid Until'), ('SQLCards', 11, 'Telephone'),
    ('SQLCards', 12, 'Balance'), ('SQLCards', 13, 'Purchases'), ('SQLCards', 14, 'Purchase Amount'),
    ('SQLCards', 15, 'Stopped'),
    ('SQLSelectCards', 1, 'Card Serial'), ('SQLSelectCards', 2, 'Card No'), ('SQLSelectCards', 3, 'Holder'),
    ('SQLSelectCards', 4, 'Card Type'), ('SQLSelectCards', 5, 'Sales Type'), ('SQLSelectCards', 6, 'Balance'),
    ('SQLSelectCards', 7, 'Telephone'),
    ('SQLCardDiscount', 1, 'No'), ('SQLCardDiscount', 2, 'Lower Limit'), ('SQLCardDiscount', 3, 'Upper Limit'),
    ('SQLCardDiscount', 4, 'Discount(%)'),
    ('SQLQTAddCardAmount', 1, 'No'), ('SQLQTAddCardAmount', 2, 'Card No'), ('SQLQTAddCardAmount', 3, 'Holder'),
    ('SQLQTAddCardAmount', 4, 'Last Balance'), ('SQLQTAddCardAmount', 5, 'Added Value'),
    ('SQLQTAddCardAmount', 6, 'Date'), ('SQLQTAddCardAmount', 7, 'Operator'),
    ('SQLVoucherInfo', 1, 'No'), ('SQLVoucherInfo', 2, 'Voucher Code'), ('SQLVoucherInfo', 3, 'Amount'),
    ('SQLVoucherInfo', 4, 'Beginning Date'), ('SQLVoucherInfo', 5, 'Ending Date'), ('SQLVoucherInfo', 6, 'In used'),
    ('SQLVoucherInfo', 7, 'WeChat')
) AS e(DataNo, SerialNo, Caption) ON e.DataNo = f.DataNo AND e.SerialNo = f.SerialNo;
-- English titles that need more room than the Chinese ones.
UPDATE XTSqlFieldE f SET FieldWidth = w.Width, ClientWidth = w.Width
FROM (VALUES ('SQLCards', 14, 120), ('SQLCards', 15, 60)) AS w(DataNo, SerialNo, Width)
WHERE f.DataNo = w.DataNo AND f.SerialNo = w.SerialNo;
