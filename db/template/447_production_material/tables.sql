-- Material issue (SCTakeMaterial) and return (SCReturnMaterial) notes: the
-- materials a department takes out of a warehouse for its manufacturing
-- orders, and brings back; a line filled from an order names its line
-- (RelatedOrderNo, OrderSerialNo). The finished-goods receipt
-- (SCInStoreOrder) puts one order's product into a warehouse; its lines
-- are the materials the receipt consumed of that order's lines.
CREATE TABLE SCTakeMaterial (
    OrderNo        citext CONSTRAINT sctakematerial_pkey PRIMARY KEY,
    OrderDate      timestamp(3),
    Operator       citext COLLATE "zh-x-icu",
    StoreNo        citext NOT NULL,
    DepartmentNo   citext NOT NULL,
    EmployeeNo     citext,
    Memo           citext COLLATE "zh-x-icu",
    CKAmount       numeric(18,4),
    CheckFlag      smallint DEFAULT 0,
    CheckMan       citext COLLATE "zh-x-icu",
    CheckDate      timestamp(3),
    RedFlag        smallint DEFAULT 0,
    RedMan         citext COLLATE "zh-x-icu",
    RedDate        timestamp(3),
    HasRed         smallint DEFAULT 0
);

CREATE TABLE SCTakeMaterialDetail (
    OrderNo        citext  NOT NULL,
    SerialNo       integer NOT NULL,
    GoodsNo        citext,
    GoodsCode      citext COLLATE "zh-x-icu",
    GoodsName      citext COLLATE "zh-x-icu",
    BarCode        citext COLLATE "zh-x-icu",
    Model          citext COLLATE "zh-x-icu",
    BaseUnit       citext COLLATE "zh-x-icu",
    Unit           citext COLLATE "zh-x-icu",
    MixUnit        citext COLLATE "zh-x-icu",
    UnitRate       numeric(18,8),
    UnitQuantity   numeric(18,4),
    Quantity       numeric(18,4),
    CKPrice        numeric(18,6),
    CKAmount       numeric(18,4),
    RelatedOrderNo citext,
    OrderSerialNo  integer,
    CONSTRAINT sctakematerialdetail_pkey PRIMARY KEY (OrderNo, SerialNo)
);

CREATE TABLE SCReturnMaterial (LIKE SCTakeMaterial INCLUDING DEFAULTS);
ALTER TABLE SCReturnMaterial ADD CONSTRAINT screturnmaterial_pkey PRIMARY KEY (OrderNo);
ALTER TABLE SCReturnMaterial ALTER COLUMN StoreNo SET NOT NULL;
ALTER TABLE SCReturnMaterial ALTER COLUMN DepartmentNo SET NOT NULL;
CREATE TABLE SCReturnMaterialDetail (LIKE SCTakeMaterialDetail INCLUDING DEFAULTS);
ALTER TABLE SCReturnMaterialDetail ADD CONSTRAINT screturnmaterialdetail_pkey PRIMARY KEY (OrderNo, SerialNo);

ALTER TABLE SCTakeMaterial ADD CONSTRAINT sctakematerial_storeno_fkey FOREIGN KEY (StoreNo) REFERENCES JBStore (StoreNo);
ALTER TABLE SCTakeMaterial ADD CONSTRAINT sctakematerial_departmentno_fkey
    FOREIGN KEY (DepartmentNo) REFERENCES JBDepartMent (DepartmentNo);
ALTER TABLE SCTakeMaterial ADD CONSTRAINT sctakematerial_employeeno_fkey
    FOREIGN KEY (EmployeeNo) REFERENCES JBEmployee (EmployeeNo);
CREATE INDEX SCTakeMaterial_StoreNo ON SCTakeMaterial (StoreNo);
CREATE INDEX SCTakeMaterial_DepartmentNo ON SCTakeMaterial (DepartmentNo);
CREATE INDEX SCTakeMaterial_EmployeeNo ON SCTakeMaterial (EmployeeNo);
CREATE INDEX SCTakeMaterial_OrderDate ON SCTakeMaterial (OrderDate);
ALTER TABLE SCTakeMaterialDetail ADD CONSTRAINT sctakematerialdetail_orderno_fkey
    FOREIGN KEY (OrderNo) REFERENCES SCTakeMaterial (OrderNo);
ALTER TABLE SCTakeMaterialDetail ADD CONSTRAINT sctakematerialdetail_goodsno_fkey
    FOREIGN KEY (GoodsNo) REFERENCES JBGoods (GoodsNo);
ALTER TABLE SCTakeMaterialDetail ADD CONSTRAINT sctakematerialdetail_order_fkey
    FOREIGN KEY (RelatedOrderNo, OrderSerialNo) REFERENCES SCManuOrderDetail (OrderNo, SerialNo);
CREATE INDEX SCTakeMaterialDetail_GoodsNo ON SCTakeMaterialDetail (GoodsNo);
CREATE INDEX SCTakeMaterialDetail_Related ON SCTakeMaterialDetail (RelatedOrderNo, OrderSerialNo);

ALTER TABLE SCReturnMaterial ADD CONSTRAINT screturnmaterial_storeno_fkey
    FOREIGN KEY (StoreNo) REFERENCES JBStore (StoreNo);
ALTER TABLE SCReturnMaterial ADD CONSTRAINT screturnmaterial_departmentno_fkey
    FOREIGN KEY (DepartmentNo) REFERENCES JBDepartMent (DepartmentNo);
ALTER TABLE SCReturnMaterial ADD CONSTRAINT screturnmaterial_employeeno_fkey
    FOREIGN KEY (EmployeeNo) REFERENCES JBEmployee (EmployeeNo);
CREATE INDEX SCReturnMaterial_StoreNo ON SCReturnMaterial (StoreNo);
CREATE INDEX SCReturnMaterial_DepartmentNo ON SCReturnMaterial (DepartmentNo);
CREATE INDEX SCReturnMaterial_EmployeeNo ON SCReturnMaterial (EmployeeNo);
CREATE INDEX SCReturnMaterial_OrderDate ON SCReturnMaterial (OrderDate);
ALTER TABLE SCReturnMaterialDetail ADD CONSTRAINT screturnmaterialdetail_orderno_fkey
    FOREIGN KEY (OrderNo) REFERENCES SCReturnMaterial (OrderNo);
ALTER TABLE SCReturnMaterialDetail ADD CONSTRAINT screturnmaterialdetail_goodsno_fkey
    FOREIGN KEY (GoodsNo) REFERENCES JBGoods (GoodsNo);
ALTER TABLE SCReturnMaterialDetail ADD CONSTRAINT screturnmaterialdetail_order_fkey
    FOREIGN KEY (RelatedOrderNo, OrderSerialNo) REFERENCES SCManuOrderDetail (OrderNo, SerialNo);
CREATE INDEX SCReturnMaterialDetail_GoodsNo ON SCReturnMaterialDetail (GoodsNo);
CREATE INDEX SCReturnMaterialDetail_Related ON SCReturnMaterialDetail (RelatedOrderNo, OrderSerialNo);

CREATE TABLE SCInStoreOrder (
    OrderNo        citext CONSTRAINT scinstoreorder_pkey PRIMARY KEY,
    OrderDate      timestamp(3),
    Operator       citext COLLATE "zh-x-icu",
    Memo           citext COLLATE "zh-x-icu",
    StoreNo        citext NOT NULL,
    DepartmentNo   citext,
    EmployeeNo     citext,
    GoodsNo        citext NOT NULL,
    GoodsName      citext COLLATE "zh-x-icu",
    Model          citext COLLATE "zh-x-icu",
    BaseUnit       citext COLLATE "zh-x-icu",
    ManuOrderNo    citext,
    Quantity       numeric(18,4) NOT NULL,
    ManuQuantity   numeric(18,4),
    CKAmount       numeric(18,4),
    CKPrice        numeric(18,6),
    CheckFlag      smallint DEFAULT 0,
    CheckMan       citext COLLATE "zh-x-icu",
    CheckDate      timestamp(3),
    RedFlag        smallint DEFAULT 0,
    RedMan         citext COLLATE "zh-x-icu",
    RedDate        timestamp(3),
    HasRed         smallint DEFAULT 0
);

CREATE TABLE SCInStoreOrderDetail (
    OrderNo        citext  NOT NULL,
    SerialNo       integer NOT NULL,
    GoodsNo        citext,
    GoodsCode      citext COLLATE "zh-x-icu",
    GoodsName      citext COLLATE "zh-x-icu",
    BarCode        citext COLLATE "zh-x-icu",
    Model          citext COLLATE "zh-x-icu",
    BaseUnit       citext COLLATE "zh-x-icu",
    Unit           citext COLLATE "zh-x-icu",
    MixUnit        citext COLLATE "zh-x-icu",
    UnitRate       numeric(18,8),
    UnitQuantity   numeric(18,4),
    Quantity       numeric(18,4),
    CKPrice        numeric(18,6),
    CKAmount       numeric(18,4),
    TakeQuantity   numeric(18,4),
    UsedQty        numeric(18,4),
    RelateOrderNo  citext,
    OrderSerialNo  integer,
    CONSTRAINT scinstoreorderdetail_pkey PRIMARY KEY (OrderNo, SerialNo)
);

ALTER TABLE SCInStoreOrder ADD CONSTRAINT scinstoreorder_storeno_fkey FOREIGN KEY (StoreNo) REFERENCES JBStore (StoreNo);
ALTER TABLE SCInStoreOrder ADD CONSTRAINT scinstoreorder_departmentno_fkey
    FOREIGN KEY (DepartmentNo) REFERENCES JBDepartMent (DepartmentNo);
ALTER TABLE SCInStoreOrder ADD CONSTRAINT scinstoreorder_employeeno_fkey
    FOREIGN KEY (EmployeeNo) REFERENCES JBEmployee (EmployeeNo);
ALTER TABLE SCInStoreOrder ADD CONSTRAINT scinstoreorder_goodsno_fkey FOREIGN KEY (GoodsNo) REFERENCES JBGoods (GoodsNo);
ALTER TABLE SCInStoreOrder ADD CONSTRAINT scinstoreorder_manuorderno_fkey
    FOREIGN KEY (ManuOrderNo) REFERENCES SCManuOrder (OrderNo);
CREATE INDEX SCInStoreOrder_StoreNo ON SCInStoreOrder (StoreNo);
CREATE INDEX SCInStoreOrder_DepartmentNo ON SCInStoreOrder (DepartmentNo);
CREATE INDEX SCInStoreOrder_EmployeeNo ON SCInStoreOrder (EmployeeNo);
CREATE INDEX SCInStoreOrder_GoodsNo ON SCInStoreOrder (GoodsNo);
CREATE INDEX SCInStoreOrder_ManuOrderNo ON SCInStoreOrder (ManuOrderNo);
CREATE INDEX SCInStoreOrder_OrderDate ON SCInStoreOrder (OrderDate);
ALTER TABLE SCInStoreOrderDetail ADD CONSTRAINT scinstoreorderdetail_orderno_fkey
    FOREIGN KEY (OrderNo) REFERENCES SCInStoreOrder (OrderNo);
ALTER TABLE SCInStoreOrderDetail ADD CONSTRAINT scinstoreorderdetail_goodsno_fkey
    FOREIGN KEY (GoodsNo) REFERENCES JBGoods (GoodsNo);
ALTER TABLE SCInStoreOrderDetail ADD CONSTRAINT scinstoreorderdetail_order_fkey
    FOREIGN KEY (RelateOrderNo, OrderSerialNo) REFERENCES SCManuOrderDetail (OrderNo, SerialNo);
CREATE INDEX SCInStoreOrderDetail_GoodsNo ON SCInStoreOrderDetail (GoodsNo);
CREATE INDEX SCInStoreOrderDetail_Related ON SCInStoreOrderDetail (RelateOrderNo, OrderSerialNo);
