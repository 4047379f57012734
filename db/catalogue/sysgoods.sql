-- The barcode catalogue "Data/sysgoods.mdb": goods known by their barcode,
-- offered to the goods dialog when a barcode or code is entered.
CREATE TABLE xtgoods (
    Barcode   text NOT NULL,
    GoodsName text,
    Model     text,
    Unit      text,
    PArea     text
);
CREATE INDEX xtgoods_Barcode ON xtgoods (Barcode);
INSERT INTO xtgoods (Barcode, GoodsName, Model, Unit, PArea) VALUES ('6901028075015', '中华香烟(软)', '20支', '包', '上海');
INSERT INTO xtgoods (Barcode, GoodsName, Model, Unit, PArea) VALUES ('6902083881405', '娃哈哈纯净水', '596ml', '瓶', '杭州');
INSERT INTO xtgoods (Barcode, GoodsName, Model, Unit, PArea) VALUES ('6920459905012', '康师傅红烧牛肉面', '105g', '袋', '天津');
INSERT INTO xtgoods (Barcode, GoodsName, Model, Unit, PArea) VALUES ('6921168509256', '农夫山泉饮用天然水', '550ml', '瓶', '杭州');
INSERT INTO xtgoods (Barcode, GoodsName, Model, Unit, PArea) VALUES ('6903148042441', '得力中性笔', '0.5mm', '支', '宁波');
