-- Current stock and the warehouse receipts and deliveries that the price
-- look-ups read.

-- Current stock per warehouse and goods. Postings rewrite quantity, cost
-- and amount, never a key: half of each page is left free so the new
-- version lands on the same page without an entry in each index (a
-- stocktake rewrites every row of a warehouse at once).
CREATE TABLE CKCurrStore (
    StoreNo  citext NOT NULL,
    GoodsNo  citext NOT NULL,
    Quantity  numeric(18,4),
    OccupyQty numeric(18,4),
    LoseQty   numeric(18,4),
    CostPrice numeric(18,6),
    Amount    numeric(18,4),
    PRIMARY KEY (StoreNo, GoodsNo)
) WITH (fillfactor = 50);
CREATE INDEX CKCurrStore_GoodsNo ON CKCurrStore (GoodsNo);
-- The goods key lowered, as the stock postings and the stocktake still
-- compare it: without it each of their lines reads the whole stock.
CREATE INDEX CKCurrStore_GoodsKey ON CKCurrStore (KeyText(GoodsNo::text));

-- What a posting that moved a goods' cost left behind (P_InOutCurrStockLines):
-- the cost it replaced, the signed quantity it moved over its lines, and the
-- goods' cost and stock over every warehouse after it. The posting that takes
-- it back puts that cost back exactly while nothing has moved since. DocKey
-- names the document by its window and number.
CREATE TABLE CKCostMemo (
    DocKey     citext NOT NULL,
    GoodsNo    citext NOT NULL,
    Move       numeric(18,4) NOT NULL,
    CostBefore numeric(18,6),
    CostAfter  numeric(18,6),
    StockAfter numeric(18,4),
    StockRows  citext COLLATE "zh-x-icu",          -- the row versions of the goods' stock rows it left
    PRIMARY KEY (DocKey, GoodsNo)
);
CREATE INDEX CKCostMemo_GoodsNo ON CKCostMemo (GoodsNo);

-- Purchase receipts (InOutTypeNo 1) and purchase-return deliveries (2).
CREATE TABLE CKJHCheck (
    OrderNo      citext PRIMARY KEY,
    OrderDate    timestamp(3),
    SupplierNo   citext,
    StoreNo      citext,
    InOutTypeNo  integer,
    BillOrderNo  citext,
    DepartmentNo citext,
    EmployeeNo   citext,
    Operator     citext COLLATE "zh-x-icu",
    Amount       numeric(18,4),
    CKAmount     numeric(18,4),
    PayAmount    numeric(18,4) DEFAULT 0,
    AdjustAmount numeric(18,4) DEFAULT 0,
    PatchAmount  numeric(18,4),
    RecordCount  integer,
    CollateType  smallint DEFAULT 0,
    RePayType    citext,
    JHPayOrderNO citext,
    Memo         citext COLLATE "zh-x-icu",
    CheckFlag    smallint DEFAULT 0,
    CheckMan     citext COLLATE "zh-x-icu",
    CheckDate    timestamp(3),
    RedFlag      smallint DEFAULT 0,
    RedMan       citext COLLATE "zh-x-icu",
    RedDate      timestamp(3),
    HasRed       smallint DEFAULT 0
);
CREATE INDEX CKJHCheck_SupplierNo ON CKJHCheck (SupplierNo);

CREATE TABLE CKJHCheckDetail (
    OrderNo        citext  NOT NULL,
    SerialNo       integer NOT NULL,
    GoodsNo        citext,
    Quantity       numeric(18,4),
    Unit           citext COLLATE "zh-x-icu",
    MixUnit        citext COLLATE "zh-x-icu",
    UnitRate       numeric(18,8),
    OrigPrice      numeric(18,6),
    DisCount       numeric(9,4),
    Price          numeric(18,6),
    BuyAmount      numeric(18,4),
    TaxRate        numeric(9,4),
    TaxAmount      numeric(18,4),
    Amount         numeric(18,4),
    CKPrice        numeric(18,6),
    CKAmount       numeric(18,4),
    PatchPrice     numeric(18,6),
    PatchAmount    numeric(18,4),
    RelatedOrderNo citext,
    OrderSerialNo  integer,
    Memo           citext COLLATE "zh-x-icu",
    PRIMARY KEY (OrderNo, SerialNo)
);
CREATE INDEX CKJHCheckDetail_GoodsNo ON CKJHCheckDetail (GoodsNo);

-- Sales deliveries (InOutTypeNo 1) and sales-return receipts (2).
CREATE TABLE CKXSCheck (
    OrderNo          citext PRIMARY KEY,
    OrderDate        timestamp(3),
    ClientNo         citext,
    StoreNo          citext,
    InOutTypeNo      integer,
    BillOrderNo      citext,
    DepartmentNo     citext,
    EmployeeNo       citext,
    Operator         citext COLLATE "zh-x-icu",
    Amount           numeric(18,4),
    CKAmount         numeric(18,4),
    PayAmount        numeric(18,4) DEFAULT 0,
    AdjustAmount     numeric(18,4) DEFAULT 0,
    PatchAmount      numeric(18,4),
    RecordCount      integer,
    CollateType      smallint DEFAULT 0,
    RePayType        citext,
    XSReceiveOrderNO citext,
    Memo             citext COLLATE "zh-x-icu",
    CheckFlag        smallint DEFAULT 0,
    CheckMan         citext COLLATE "zh-x-icu",
    CheckDate        timestamp(3),
    RedFlag          smallint DEFAULT 0,
    RedMan           citext COLLATE "zh-x-icu",
    RedDate          timestamp(3),
    HasRed           smallint DEFAULT 0
);
CREATE INDEX CKXSCheck_ClientNo ON CKXSCheck (ClientNo);

CREATE TABLE CKXSCheckDetail (
    OrderNo        citext  NOT NULL,
    SerialNo       integer NOT NULL,
    GoodsNo        citext,
    Quantity       numeric(18,4),
    Unit           citext COLLATE "zh-x-icu",
    MixUnit        citext COLLATE "zh-x-icu",
    UnitRate       numeric(18,8),
    OrigPrice      numeric(18,6),
    DisCount       numeric(9,4),
    Price          numeric(18,6),
    SaleAmount     numeric(18,4),
    TaxRate        numeric(9,4),
    TaxAmount      numeric(18,4),
    Amount         numeric(18,4),
    CKPrice        numeric(18,6),
    CKAmount       numeric(18,4),
    PatchPrice     numeric(18,6),
    PatchAmount    numeric(18,4),
    RelatedOrderNo citext,
    OrderSerialNo  integer,
    Memo           citext COLLATE "zh-x-icu",
    PRIMARY KEY (OrderNo, SerialNo)
);
CREATE INDEX CKXSCheckDetail_GoodsNo ON CKXSCheckDetail (GoodsNo);
