-- The front desk's master data, which the separate till program reads and
-- partly writes back (card balances and purchase totals): shops and counters
-- (made with the partners), cashiers and their till rights, the till's
-- settings. Column shapes and stored values are the till's.

-- Passwords are kept as typed: the till compares them as text.
CREATE TABLE QTCashier (
    CashierNo   citext PRIMARY KEY,
    CashierCode citext COLLATE "zh-x-icu" NOT NULL,
    CashierName citext COLLATE "zh-x-icu" NOT NULL,
    ShopNo      citext NOT NULL REFERENCES QTShop (ShopNo),
    Password    citext COLLATE "zh-x-icu" NOT NULL,
    PremiumType smallint DEFAULT 0,
    PremiumRate numeric(9,4),
    CONSTRAINT qtcashier_cashiercode_key UNIQUE (CashierCode)
);
CREATE INDEX QTCashier_ShopNo ON QTCashier (ShopNo);

-- One row per right a cashier holds; RightID 1 to 20 as the till knows them.
CREATE TABLE QTCashierRight (
    CashierNo citext NOT NULL REFERENCES QTCashier (CashierNo),
    RightID   integer NOT NULL CHECK (RightID BETWEEN 1 AND 20),
    PRIMARY KEY (CashierNo, RightID)
);

-- The till's settings: one row, whose key is always 1.
CREATE TABLE QTSysSet (
    SysSetID         smallint PRIMARY KEY DEFAULT 1 CHECK (SysSetID = 1),
    Header           citext COLLATE "zh-x-icu",
    HeaderExplain    citext COLLATE "zh-x-icu",
    Footer           citext COLLATE "zh-x-icu",
    FooterExplain    citext COLLATE "zh-x-icu",
    PrintContent     citext COLLATE "zh-x-icu",
    PrintDiscount    smallint DEFAULT 0,
    PrintCardNo      smallint DEFAULT 0,
    PrintOrderNo     smallint DEFAULT 0,
    PrintDisAmount   smallint DEFAULT 0,
    PrintPOSEmployee smallint DEFAULT 0,
    AmountPoint      integer,
    PerJFAmount      numeric(18,4),
    SPNotDiscount    smallint DEFAULT 0,
    VIPNotDiscount   smallint DEFAULT 0,
    Voucher          smallint DEFAULT 0
);

-- Cards: made by the import and the desktop already; the till finds a card
-- by its number, so the number is unique.
ALTER TABLE QTCards ADD CONSTRAINT qtcards_cardscode_key UNIQUE (CardsCode);

-- Point bands: the discount card holders get for their accumulated points.
CREATE TABLE QTCardDiscount (
    IntegralNo citext PRIMARY KEY,
    DownAmount numeric(18,4) NOT NULL,
    UpAmount   numeric(18,4) NOT NULL,
    Discount   numeric(9,4) NOT NULL CHECK (Discount > 0)
);

-- Top-ups of stored-value cards. A card with top-ups can be neither deleted
-- nor renumbered (P_QTCardSaveLock says so first).
CREATE TABLE QTADDCardAmount (
    AddCardNo citext PRIMARY KEY,
    CardsCode citext COLLATE "zh-x-icu" NOT NULL REFERENCES QTCards (CardsCode),
    EndAmount numeric(18,4),
    Amount    numeric(18,4) NOT NULL CHECK (Amount > 0),
    AddDate   timestamp(3),
    Operator  citext COLLATE "zh-x-icu"
);
CREATE INDEX QTADDCardAmount_CardsCode ON QTADDCardAmount (CardsCode);

-- Shopping and gift vouchers; IsBack is set by the till when one is taken
-- back, IsWXTake by the WeChat channel.
CREATE TABLE QTVoucher (
    VoucherNo   citext PRIMARY KEY,
    VoucherCode citext COLLATE "zh-x-icu" NOT NULL,
    Amount      numeric(18,4) NOT NULL,
    BeginDate   timestamp(3) NOT NULL,
    EndDate     timestamp(3) NOT NULL,
    IsBack      smallint DEFAULT 0,
    IsWXTake    smallint DEFAULT 0,
    DownLogNo   integer,
    CONSTRAINT qtvoucher_vouchercode_key UNIQUE (VoucherCode)
);
