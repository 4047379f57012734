-- Member cards as the import fills them; the front desk owns the table and
-- may have created it already.
CREATE TABLE IF NOT EXISTS QTCards (
    CardNo     citext PRIMARY KEY,
    CardsCode  citext COLLATE "zh-x-icu",
    HolderNAme citext COLLATE "zh-x-icu",
    BirhtDate  timestamp(3),
    CardType   citext COLLATE "zh-x-icu",
    SalesType  citext COLLATE "zh-x-icu",
    Discount   numeric(9,4)
);
