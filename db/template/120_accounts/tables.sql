-- Chart of accounts, settlement (cash and bank) accounts, expense and income
-- items with their categories, and the types of other receipts and issues.

-- The chart of accounts, a tree in one table (as JBGoodsType): TypeNo is the
-- organisation code followed by four digits, ParentNo '0' at the top,
-- AutoCode the parent's AutoCode followed by the own key. SysFlag 1 marks
-- the accounts that come with the account set.
CREATE TABLE JBAccountObj (
    TypeNo   citext   PRIMARY KEY,
    TypeCode citext COLLATE "zh-x-icu"   NOT NULL UNIQUE,
    TypeName citext COLLATE "zh-x-icu",
    ParentNo citext   NOT NULL DEFAULT '0',
    Memo     citext COLLATE "zh-x-icu",
    AutoCode citext COLLATE "zh-x-icu"   NOT NULL,
    SysFlag  smallint NOT NULL DEFAULT 0
);
CREATE INDEX JBAccountObj_ParentNo ON JBAccountObj (ParentNo);

-- Settlement accounts, below the children of 货币资金. Amount is the
-- current balance: documents move it by relative updates, and a change of
-- the opening balance BeginAmount moves it by the same difference.
CREATE TABLE JBAccountDetail (
    AccSubjectNo   citext        PRIMARY KEY,
    AccSubjectCode citext COLLATE "zh-x-icu"        NOT NULL UNIQUE,
    AccSubjectName citext COLLATE "zh-x-icu"        NOT NULL,
    BankNo         citext COLLATE "zh-x-icu",
    TypeNo         citext        NOT NULL,
    BeginAmount    numeric(18,4) DEFAULT 0,
    Amount         numeric(18,4) DEFAULT 0,
    SysFlag        smallint      NOT NULL DEFAULT 0
);

-- Categories of expense and income items, a tree as the chart of accounts.
-- The first top-level category holds the income items, the second the
-- expense items.
CREATE TABLE JBExpenseType (
    TypeNo   citext PRIMARY KEY,
    TypeCode citext COLLATE "zh-x-icu" NOT NULL UNIQUE,
    TypeName citext COLLATE "zh-x-icu",
    ParentNo citext NOT NULL DEFAULT '0',
    AutoCode citext COLLATE "zh-x-icu" NOT NULL
);
CREATE INDEX JBExpenseType_ParentNo ON JBExpenseType (ParentNo);

-- Expense and income items.
CREATE TABLE JBExpense (
    ExpenseNo   citext PRIMARY KEY,
    ExpenseCode citext COLLATE "zh-x-icu" NOT NULL UNIQUE,
    ExpenseName citext COLLATE "zh-x-icu" NOT NULL,
    TypeNo      citext NOT NULL,
    Memo        citext COLLATE "zh-x-icu"
);

-- Types of other receipts (InOutFlag 0) and issues (1); the key is the
-- largest number + 1.
CREATE TABLE JBSTInOutType (
    STInOutTypeNo integer  PRIMARY KEY,
    Name          citext COLLATE "zh-x-icu"   NOT NULL,
    InOutFlag     smallint NOT NULL CHECK (InOutFlag IN (0, 1)),
    SysFlag       smallint NOT NULL DEFAULT 0
);

-- What every account set starts with. 货币资金 and its two children are the
-- accounts the settlement accounts hang below; the settlement accounts and
-- the two top expense categories come from P_InsertDefaultRows (seeds.sql),
-- which a rebuild runs again.
INSERT INTO JBAccountObj (TypeNo, TypeCode, TypeName, ParentNo, AutoCode, SysFlag)
SELECT v.no, v.code, CASE WHEN pg_temp.in_english() THEN v.en ELSE v.zh END, v.parent, v.auto, 1
FROM (VALUES ('21120014', '001', '货币资金', 'Monetary funds', '0', '21120014'),
             ('21120015', '002', '现金', 'Cash', '21120014', '2112001421120015'),
             ('21120016', '003', '银行存款', 'Bank deposits', '21120014', '2112001421120016'))
    AS v(no, code, zh, en, parent, auto);
