-- Member cards as the import fills them; the front desk owns the table and
-- may have created it already.
CREATE TABLE IF NOT EXISTS QTCards (
    CardNo     citext COLLATE "C" PRIMARY KEY,
    CardsCode  citext,
    HolderNAme citext,
    BirhtDate  timestamp(3),
    CardType   citext,
    SalesType  citext,
    Discount   numeric(9,4)
);
