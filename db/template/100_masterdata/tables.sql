-- Goods, suppliers, clients and client levels.

-- Clients. OperatorRight holds one marker 'P' || UserNo || 'P' per operator
-- who may see the client; null means every operator sees it.
CREATE TABLE JBClient (
    ClientNo      citext PRIMARY KEY,
    ClientCode    citext,
    ClientName    citext,
    TypeNo        citext,
    NeedRecive    numeric(18,4) DEFAULT 0,
    AdvanceAmount numeric(18,4) DEFAULT 0,
    PreAmount     numeric(18,4) DEFAULT 0,
    SaleAmount    numeric(18,4) DEFAULT 0,
    SplusAmount   numeric(18,4) DEFAULT 0,
    SaleCount     numeric(18,4) DEFAULT 0,
    SDayMax       integer DEFAULT 0,
    SAmountMax    numeric(18,4) DEFAULT 0,
    OperatorRight citext
);

-- Goods records. Flags: 1 = set.
CREATE TABLE JBGoods (
    GoodsNo      citext PRIMARY KEY,
    GoodsCode    citext,
    GoodsName    citext,
    Model        citext,
    BaseUnit     citext,
    SmallUnit    citext,
    SmallUnitQty numeric(18,4),
    BigUnit      citext,
    BigUnitQty   numeric(18,4),
    BarCode      citext,
    BRefPrice    numeric(18,6),
    SRefPrice    numeric(18,6),
    SUBRefPrice  numeric(18,6),
    SUSRefPrice  numeric(18,6),
    BUBRefPrice  numeric(18,6),
    BUSRefPrice  numeric(18,6),
    BPriceLevel1 numeric(18,6),
    BPriceLevel2 numeric(18,6),
    BPriceLevel3 numeric(18,6),
    BPriceLevel4 numeric(18,6),
    SPriceLevel1 numeric(18,6),
    SPriceLevel2 numeric(18,6),
    SPriceLevel3 numeric(18,6),
    SPriceLevel4 numeric(18,6),
    CostPrice    numeric(18,6),
    MaxBPrice    numeric(18,6),
    MinSPrice    numeric(18,6),
    LastBuyPrice numeric(18,6),
    LastBuyDate  timestamp(3),
    BrandNo      citext,
    GoodsTypeNo  citext,
    SalesType    integer,
    StopFlag     smallint DEFAULT 0,
    DiscountFlag smallint DEFAULT 0,
    CombineFlag  smallint DEFAULT 0,
    StoreFlag    smallint DEFAULT 0,
    NewFlag      smallint DEFAULT 0,
    DownLogNo    integer
);
CREATE INDEX JBGoods_GoodsCode ON JBGoods (GoodsCode);

-- Suppliers. PriceLevel: 0 none, 1-4 the goods' purchase price level.
CREATE TABLE JBSupplier (
    SupplierNo     citext PRIMARY KEY,
    SupplierCode   citext,
    SupplierName   citext,
    SupplierTypeNo citext,
    NeedPay        numeric(18,4) DEFAULT 0,
    AdvanceAmount  numeric(18,4) DEFAULT 0,
    PreAmount      numeric(18,4) DEFAULT 0,
    BuyAmount      numeric(18,4) DEFAULT 0,
    SplusAmount    numeric(18,4) DEFAULT 0,
    BuyCount       numeric(18,4) DEFAULT 0,
    PriceLevel     integer DEFAULT 0
);

-- Clients' sales price level: 0 none, 1-4 the goods' sales price level.
ALTER TABLE JBClient ADD COLUMN PriceLevel integer DEFAULT 0;

-- Client levels.
CREATE TABLE JBClientLevel (
    ClientLevelNo citext PRIMARY KEY,
    LevelCode     citext,
    LevelName     citext
);

-- Goods categories, a tree in one table. GoodsTypeNo is the organisation
-- code followed by four digits; ParentNo is '0' at the top; AutoCode is the
-- parent's AutoCode followed by the own key, so "AutoCode like 'x%'" selects
-- a category with all below it.
CREATE TABLE JBGoodsType (
    GoodsTypeNo   citext NOT NULL,
    GoodsTypeCode citext NOT NULL,
    GoodsTypeName citext,
    ParentNo      citext NOT NULL DEFAULT '0',
    AutoCode      citext NOT NULL,
    CONSTRAINT jbgoodstype_pkey PRIMARY KEY (GoodsTypeNo),
    CONSTRAINT jbgoodstype_goodstypecode_key UNIQUE (GoodsTypeCode)
);
CREATE INDEX JBGoodsType_ParentNo ON JBGoodsType (ParentNo);

-- A category that goods still name is not deleted.
ALTER TABLE JBGoods ADD CONSTRAINT jbgoods_goodstypeno_fkey
    FOREIGN KEY (GoodsTypeNo) REFERENCES JBGoodsType (GoodsTypeNo);
CREATE INDEX JBGoods_GoodsTypeNo ON JBGoods (GoodsTypeNo);
