-- Opening stock: the quantities and cost prices a warehouse holds when the
-- account set starts to be used. The lines keep the header's warehouse, so
-- a rebuild of the stock reads it there.
CREATE TABLE CKInitStore (
    OrderNo      citext PRIMARY KEY,
    OrderDate    timestamp(3),
    Operator     citext COLLATE "zh-x-icu",
    StoreNo      citext,
    DepartmentNo citext,
    EmployeeNo   citext,
    Memo         citext COLLATE "zh-x-icu",
    CKAmount     numeric(18,4),
    CheckFlag    smallint DEFAULT 0,
    CheckMan     citext COLLATE "zh-x-icu",
    CheckDate    timestamp(3),
    RedFlag      smallint DEFAULT 0,
    RedMan       citext COLLATE "zh-x-icu",
    RedDate      timestamp(3),
    HasRed       smallint DEFAULT 0
);

CREATE TABLE CKInitStoreDetail (
    OrderNo      citext  NOT NULL,
    SerialNo     integer NOT NULL,
    GoodsNo      citext,
    StoreNo      citext,
    Quantity     numeric(18,4),
    Unit         citext COLLATE "zh-x-icu",
    MixUnit      citext COLLATE "zh-x-icu",
    UnitRate     numeric(18,8),
    UnitQuantity numeric(18,4),
    CKPrice      numeric(18,6),
    CKAmount     numeric(18,4),
    PRIMARY KEY (OrderNo, SerialNo)
);

ALTER TABLE CKInitStore ADD CONSTRAINT ckinitstore_storeno_fkey
    FOREIGN KEY (StoreNo) REFERENCES JBStore (StoreNo);
CREATE INDEX CKInitStore_StoreNo ON CKInitStore (StoreNo);
ALTER TABLE CKInitStore ADD CONSTRAINT ckinitstore_departmentno_fkey
    FOREIGN KEY (DepartmentNo) REFERENCES JBDepartMent (DepartmentNo);
CREATE INDEX CKInitStore_DepartmentNo ON CKInitStore (DepartmentNo);
ALTER TABLE CKInitStore ADD CONSTRAINT ckinitstore_employeeno_fkey
    FOREIGN KEY (EmployeeNo) REFERENCES JBEmployee (EmployeeNo);
CREATE INDEX CKInitStore_EmployeeNo ON CKInitStore (EmployeeNo);

ALTER TABLE CKInitStoreDetail ADD CONSTRAINT ckinitstoredetail_orderno_fkey
    FOREIGN KEY (OrderNo) REFERENCES CKInitStore (OrderNo);
ALTER TABLE CKInitStoreDetail ADD CONSTRAINT ckinitstoredetail_goodsno_fkey
    FOREIGN KEY (GoodsNo) REFERENCES JBGoods (GoodsNo);
CREATE INDEX CKInitStoreDetail_GoodsNo ON CKInitStoreDetail (GoodsNo);
ALTER TABLE CKInitStoreDetail ADD CONSTRAINT ckinitstoredetail_storeno_fkey
    FOREIGN KEY (StoreNo) REFERENCES JBStore (StoreNo);
CREATE INDEX CKInitStoreDetail_StoreNo ON CKInitStoreDetail (StoreNo);

-- Transfers between two warehouses, other receipts and issues by business
-- type, and loss write-offs. A document names its warehouses: the postings
-- are keyed by them.
CREATE TABLE CKMove (
    OrderNo      citext CONSTRAINT ckmove_pkey PRIMARY KEY,
    OrderDate    timestamp(3),
    Operator     citext COLLATE "zh-x-icu",
    OutStoreNo   citext NOT NULL,
    InStoreNo    citext NOT NULL,
    DepartmentNo citext,
    EmployeeNo   citext,
    Memo         citext COLLATE "zh-x-icu",
    Amount       numeric(18,4),
    CKAmount     numeric(18,4),
    CheckFlag    smallint DEFAULT 0,
    CheckMan     citext COLLATE "zh-x-icu",
    CheckDate    timestamp(3),
    RedFlag      smallint DEFAULT 0,
    RedMan       citext COLLATE "zh-x-icu",
    RedDate      timestamp(3),
    HasRed       smallint DEFAULT 0,
    CONSTRAINT ckmove_stores_differ CHECK (OutStoreNo <> InStoreNo)
);

CREATE TABLE CKMoveDetail (
    OrderNo      citext  NOT NULL,
    SerialNo     integer NOT NULL,
    GoodsNo      citext,
    Quantity     numeric(18,4),
    Unit         citext COLLATE "zh-x-icu",
    MixUnit      citext COLLATE "zh-x-icu",
    UnitRate     numeric(18,8),
    UnitQuantity numeric(18,4),
    Price        numeric(18,6),
    Amount       numeric(18,4),
    CKPrice      numeric(18,6),
    CKAmount     numeric(18,4),
    CONSTRAINT ckmovedetail_pkey PRIMARY KEY (OrderNo, SerialNo)
);

-- InOutFlag 0 receipt, 1 issue; the business type is one of that direction.
CREATE TABLE CKOtherInOut (
    OrderNo      citext CONSTRAINT ckotherinout_pkey PRIMARY KEY,
    OrderDate    timestamp(3),
    Operator     citext COLLATE "zh-x-icu",
    InOutFlag    smallint NOT NULL CONSTRAINT ckotherinout_inoutflag_check CHECK (InOutFlag IN (0, 1)),
    InOutTypeNo  integer,
    StoreNo      citext NOT NULL,
    DepartmentNo citext,
    EmployeeNo   citext,
    Memo         citext COLLATE "zh-x-icu",
    CKAmount     numeric(18,4),
    CheckFlag    smallint DEFAULT 0,
    CheckMan     citext COLLATE "zh-x-icu",
    CheckDate    timestamp(3),
    RedFlag      smallint DEFAULT 0,
    RedMan       citext COLLATE "zh-x-icu",
    RedDate      timestamp(3),
    HasRed       smallint DEFAULT 0
);

CREATE TABLE CKOtherInOutDetail (
    OrderNo      citext  NOT NULL,
    SerialNo     integer NOT NULL,
    GoodsNo      citext,
    Quantity     numeric(18,4),
    Unit         citext COLLATE "zh-x-icu",
    MixUnit      citext COLLATE "zh-x-icu",
    UnitRate     numeric(18,8),
    UnitQuantity numeric(18,4),
    CKPrice      numeric(18,6),
    CKAmount     numeric(18,4),
    CONSTRAINT ckotherinoutdetail_pkey PRIMARY KEY (OrderNo, SerialNo)
);

CREATE TABLE CKLose (
    OrderNo      citext CONSTRAINT cklose_pkey PRIMARY KEY,
    OrderDate    timestamp(3),
    Operator     citext COLLATE "zh-x-icu",
    StoreNo      citext NOT NULL,
    DepartmentNo citext,
    EmployeeNo   citext,
    Memo         citext COLLATE "zh-x-icu",
    CKAmount     numeric(18,4),
    CheckFlag    smallint DEFAULT 0,
    CheckMan     citext COLLATE "zh-x-icu",
    CheckDate    timestamp(3),
    RedFlag      smallint DEFAULT 0,
    RedMan       citext COLLATE "zh-x-icu",
    RedDate      timestamp(3),
    HasRed       smallint DEFAULT 0
);

CREATE TABLE CKLoseDetail (
    OrderNo      citext  NOT NULL,
    SerialNo     integer NOT NULL,
    GoodsNo      citext,
    Quantity     numeric(18,4),
    Unit         citext COLLATE "zh-x-icu",
    MixUnit      citext COLLATE "zh-x-icu",
    UnitRate     numeric(18,8),
    UnitQuantity numeric(18,4),
    CKPrice      numeric(18,6),
    CKAmount     numeric(18,4),
    CONSTRAINT cklosedetail_pkey PRIMARY KEY (OrderNo, SerialNo)
);

ALTER TABLE CKMove ADD CONSTRAINT ckmove_outstoreno_fkey FOREIGN KEY (OutStoreNo) REFERENCES JBStore (StoreNo);
ALTER TABLE CKMove ADD CONSTRAINT ckmove_instoreno_fkey FOREIGN KEY (InStoreNo) REFERENCES JBStore (StoreNo);
ALTER TABLE CKMove ADD CONSTRAINT ckmove_departmentno_fkey
    FOREIGN KEY (DepartmentNo) REFERENCES JBDepartMent (DepartmentNo);
ALTER TABLE CKMove ADD CONSTRAINT ckmove_employeeno_fkey FOREIGN KEY (EmployeeNo) REFERENCES JBEmployee (EmployeeNo);
CREATE INDEX CKMove_OutStoreNo ON CKMove (OutStoreNo);
CREATE INDEX CKMove_DepartmentNo ON CKMove (DepartmentNo);
CREATE INDEX CKMove_EmployeeNo ON CKMove (EmployeeNo);
CREATE INDEX CKMove_InStoreNo ON CKMove (InStoreNo);
CREATE INDEX CKMove_OrderDate ON CKMove (OrderDate);
ALTER TABLE CKMoveDetail ADD CONSTRAINT ckmovedetail_orderno_fkey FOREIGN KEY (OrderNo) REFERENCES CKMove (OrderNo);
ALTER TABLE CKMoveDetail ADD CONSTRAINT ckmovedetail_goodsno_fkey FOREIGN KEY (GoodsNo) REFERENCES JBGoods (GoodsNo);
CREATE INDEX CKMoveDetail_GoodsNo ON CKMoveDetail (GoodsNo);

ALTER TABLE CKOtherInOut ADD CONSTRAINT ckotherinout_inouttypeno_fkey
    FOREIGN KEY (InOutTypeNo) REFERENCES JBSTInOutType (STInOutTypeNo);
ALTER TABLE CKOtherInOut ADD CONSTRAINT ckotherinout_storeno_fkey FOREIGN KEY (StoreNo) REFERENCES JBStore (StoreNo);
ALTER TABLE CKOtherInOut ADD CONSTRAINT ckotherinout_departmentno_fkey
    FOREIGN KEY (DepartmentNo) REFERENCES JBDepartMent (DepartmentNo);
ALTER TABLE CKOtherInOut ADD CONSTRAINT ckotherinout_employeeno_fkey
    FOREIGN KEY (EmployeeNo) REFERENCES JBEmployee (EmployeeNo);
CREATE INDEX CKOtherInOut_StoreNo ON CKOtherInOut (StoreNo);
CREATE INDEX CKOtherInOut_DepartmentNo ON CKOtherInOut (DepartmentNo);
CREATE INDEX CKOtherInOut_EmployeeNo ON CKOtherInOut (EmployeeNo);
CREATE INDEX CKOtherInOut_InOutTypeNo ON CKOtherInOut (InOutTypeNo);
CREATE INDEX CKOtherInOut_OrderDate ON CKOtherInOut (OrderDate);
ALTER TABLE CKOtherInOutDetail ADD CONSTRAINT ckotherinoutdetail_orderno_fkey
    FOREIGN KEY (OrderNo) REFERENCES CKOtherInOut (OrderNo);
ALTER TABLE CKOtherInOutDetail ADD CONSTRAINT ckotherinoutdetail_goodsno_fkey
    FOREIGN KEY (GoodsNo) REFERENCES JBGoods (GoodsNo);
CREATE INDEX CKOtherInOutDetail_GoodsNo ON CKOtherInOutDetail (GoodsNo);

ALTER TABLE CKLose ADD CONSTRAINT cklose_storeno_fkey FOREIGN KEY (StoreNo) REFERENCES JBStore (StoreNo);
ALTER TABLE CKLose ADD CONSTRAINT cklose_departmentno_fkey
    FOREIGN KEY (DepartmentNo) REFERENCES JBDepartMent (DepartmentNo);
ALTER TABLE CKLose ADD CONSTRAINT cklose_employeeno_fkey FOREIGN KEY (EmployeeNo) REFERENCES JBEmployee (EmployeeNo);
CREATE INDEX CKLose_StoreNo ON CKLose (StoreNo);
CREATE INDEX CKLose_DepartmentNo ON CKLose (DepartmentNo);
CREATE INDEX CKLose_EmployeeNo ON CKLose (EmployeeNo);
CREATE INDEX CKLose_OrderDate ON CKLose (OrderDate);
ALTER TABLE CKLoseDetail ADD CONSTRAINT cklosedetail_orderno_fkey FOREIGN KEY (OrderNo) REFERENCES CKLose (OrderNo);
ALTER TABLE CKLoseDetail ADD CONSTRAINT cklosedetail_goodsno_fkey FOREIGN KEY (GoodsNo) REFERENCES JBGoods (GoodsNo);
CREATE INDEX CKLoseDetail_GoodsNo ON CKLoseDetail (GoodsNo);
