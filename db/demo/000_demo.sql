-- Demo books: the empty template plus sample master data (more is added as
-- the master-data tables arrive).
INSERT INTO JBOrgan (OrganNO, OrganCode, OrganName, Telephone, Address)
VALUES ('001', '1111', '演示商贸有限公司', '0571-88886666', '杭州市西湖区文三路1号');

INSERT INTO JBSupplier (SupplierNo, SupplierCode, SupplierName) VALUES
    ('1111000001', '0001', '华东电子器材厂'),
    ('1111000002', '0002', '新海办公用品公司');

INSERT INTO JBClient (ClientNo, ClientCode, ClientName) VALUES
    ('1111000001', '0001', '明达科技有限公司'),
    ('1111000002', '0002', '阳光超市');

INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, Model, BaseUnit, BRefPrice, SRefPrice, CostPrice) VALUES
    ('1111000001', '0001', '激光打印机', 'LP-2000', '台', 1200, 1580, 1200),
    ('1111000002', '0002', 'A4复印纸', '70g', '箱', 95, 128, 95),
    ('1111000003', '0003', '中性笔', '0.5mm', '盒', 12, 18, 12);
