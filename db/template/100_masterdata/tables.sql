-- Goods, suppliers, clients and client levels.

-- Clients. OperatorRight holds one marker 'P' || UserNo || 'P' per operator
-- who may see the client; null means every operator sees it.
CREATE TABLE JBClient (
    ClientNo      citext PRIMARY KEY,
    ClientCode    citext COLLATE "zh-x-icu",
    ClientName    citext COLLATE "zh-x-icu",
    TypeNo        citext,
    NeedRecive    numeric(18,4) DEFAULT 0,
    AdvanceAmount numeric(18,4) DEFAULT 0,
    PreAmount     numeric(18,4) DEFAULT 0,
    SaleAmount    numeric(18,4) DEFAULT 0,
    SplusAmount   numeric(18,4) DEFAULT 0,
    SaleCount     numeric(18,4) DEFAULT 0,
    SDayMax       integer DEFAULT 0,
    SAmountMax    numeric(18,4) DEFAULT 0,
    OperatorRight citext COLLATE "zh-x-icu"
);

-- Goods records. Flags: 1 = set.
CREATE TABLE JBGoods (
    GoodsNo      citext PRIMARY KEY,
    GoodsCode    citext COLLATE "zh-x-icu",
    GoodsName    citext COLLATE "zh-x-icu",
    Model        citext COLLATE "zh-x-icu",
    BaseUnit     citext COLLATE "zh-x-icu",
    SmallUnit    citext COLLATE "zh-x-icu",
    SmallUnitQty numeric(18,4),
    BigUnit      citext COLLATE "zh-x-icu",
    BigUnitQty   numeric(18,4),
    BarCode      citext COLLATE "zh-x-icu",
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
-- Every line of every document names a goods, and its foreign-key check
-- looks the goods up: a tree of citext keys lowers both keys through the
-- collation at each of a dozen steps down, a hash lowers the key once. The
-- primary key's tree stays for ranges and order. Packed full, the hash is
-- smaller than the tree, so that a planner without statistics (a set never
-- analyzed) takes it too: reading a warehouse's 20,000 check lines with
-- their goods probes the tree in twice the time.
CREATE INDEX JBGoods_GoodsHash ON JBGoods USING hash (GoodsNo) WITH (fillfactor = 100);

-- Suppliers. PriceLevel: 0 none, 1-4 the goods' purchase price level.
CREATE TABLE JBSupplier (
    SupplierNo     citext PRIMARY KEY,
    SupplierCode   citext COLLATE "zh-x-icu",
    SupplierName   citext COLLATE "zh-x-icu",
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
    LevelCode     citext COLLATE "zh-x-icu",
    LevelName     citext COLLATE "zh-x-icu"
);

-- Goods categories, a tree in one table. GoodsTypeNo is the organisation
-- code followed by four digits; ParentNo is '0' at the top; AutoCode is the
-- parent's AutoCode followed by the own key, so "AutoCode like 'x%'" selects
-- a category with all below it.
CREATE TABLE JBGoodsType (
    GoodsTypeNo   citext NOT NULL,
    GoodsTypeCode citext COLLATE "zh-x-icu" NOT NULL,
    GoodsTypeName citext COLLATE "zh-x-icu",
    ParentNo      citext NOT NULL DEFAULT '0',
    AutoCode      citext COLLATE "zh-x-icu" NOT NULL,
    CONSTRAINT jbgoodstype_pkey PRIMARY KEY (GoodsTypeNo),
    CONSTRAINT jbgoodstype_goodstypecode_key UNIQUE (GoodsTypeCode)
);
CREATE INDEX JBGoodsType_ParentNo ON JBGoodsType (ParentNo);

-- A category that goods still name is not deleted.
ALTER TABLE JBGoods ADD CONSTRAINT jbgoods_goodstypeno_fkey
    FOREIGN KEY (GoodsTypeNo) REFERENCES JBGoodsType (GoodsTypeNo);
CREATE INDEX JBGoods_GoodsTypeNo ON JBGoods (GoodsTypeNo);

-- Brands. StopFlag 1: not offered in the goods dialog.
CREATE TABLE JBBrand (
    BrandNo      citext PRIMARY KEY,
    BrandCode    citext COLLATE "zh-x-icu" NOT NULL,
    BrandName    citext COLLATE "zh-x-icu" NOT NULL,
    ProduceArea  citext COLLATE "zh-x-icu",
    ProducerName citext COLLATE "zh-x-icu",
    LegName      citext COLLATE "zh-x-icu",
    Telephone    citext COLLATE "zh-x-icu",
    Fax          citext COLLATE "zh-x-icu",
    Email        citext COLLATE "zh-x-icu",
    Url          citext COLLATE "zh-x-icu",
    Memo         citext COLLATE "zh-x-icu",
    StopFlag     smallint DEFAULT 0,
    DownLogNo    integer,
    CONSTRAINT jbbrand_brandcode_key UNIQUE (BrandCode)
);

-- The rest of the goods record: identity, member prices, stock limits,
-- picture (JPEG) and the promotion the till reads. Codes are unique without
-- regard to case (citext); a main barcode is unique where one is given.
ALTER TABLE JBGoods
    ALTER COLUMN GoodsCode SET NOT NULL,
    ALTER COLUMN GoodsName SET NOT NULL,
    ADD COLUMN Clolor        citext COLLATE "zh-x-icu",
    ADD COLUMN Weight        citext COLLATE "zh-x-icu",
    ADD COLUMN ProduceArea   citext COLLATE "zh-x-icu",
    ADD COLUMN ProduceName   citext COLLATE "zh-x-icu",
    ADD COLUMN Memo          citext COLLATE "zh-x-icu",
    ADD COLUMN MemberPrice   numeric(18,6),
    ADD COLUMN SUMemberPrice numeric(18,6),
    ADD COLUMN BMemberPrice  numeric(18,6),
    ADD COLUMN MaxStorage    numeric(18,4),
    ADD COLUMN MinStorage    numeric(18,4),
    ADD COLUMN Picture       bytea,
    ADD COLUMN SBeginDate    timestamp(3),
    ADD COLUMN SEndDate      timestamp(3),
    ADD COLUMN SalesQty      numeric(18,4),
    ADD COLUMN FinishSaleQty numeric(18,4),
    ADD COLUMN SalesPrice    numeric(18,6),
    ADD CONSTRAINT jbgoods_goodscode_key UNIQUE (GoodsCode);
DROP INDEX JBGoods_GoodsCode;
CREATE UNIQUE INDEX JBGoods_BarCode ON JBGoods (BarCode) WHERE BarCode <> '';
CREATE INDEX JBGoods_BrandNo ON JBGoods (BrandNo);

-- Auxiliary barcodes. UnitType: 0 base unit, 1 small unit, 2 big unit.
CREATE TABLE JBGoodsBarCode (
    BarCode  citext COLLATE "zh-x-icu" PRIMARY KEY,
    GoodsNo  citext NOT NULL,
    UnitType smallint NOT NULL DEFAULT 0 CHECK (UnitType BETWEEN 0 AND 2)
);
CREATE INDEX JBGoodsBarCode_GoodsNo ON JBGoodsBarCode (GoodsNo);

-- Components of a goods that is assembled or taken apart.
CREATE TABLE JBGoodsCombine (
    GoodsNo  citext NOT NULL,
    CGoodsNo citext NOT NULL,
    Quantity numeric(18,4) NOT NULL CHECK (Quantity > 0),
    LoseRate numeric(9,4),
    PRIMARY KEY (GoodsNo, CGoodsNo)
);
CREATE INDEX JBGoodsCombine_CGoodsNo ON JBGoodsCombine (CGoodsNo);
