-- "Data/Norb.MDB": the client-relations look-ups a rebuild that empties the
-- master data loads again, with the account-set template's rows of them
-- (none at present). Columns as in the template.
CREATE TABLE JBClientLevel (ClientLevelNo text PRIMARY KEY, LevelCode text, LevelName text);
CREATE TABLE KHBClientKind (ClientKindNo text PRIMARY KEY, ClientKindName text, Memo text);
CREATE TABLE KHBCreditLevel (CreditNo text PRIMARY KEY, CreaditNAme text, Memo text);
CREATE TABLE KHBIndustry (IndustryNo text PRIMARY KEY, IndustryName text, Memo text);
CREATE TABLE KHBSourece (KHSoureceNo text PRIMARY KEY, KHSoureceCode text, KHSoureceName text, Memo text);
CREATE TABLE KHBStatus (KHStatusNo text PRIMARY KEY, KHStatusCode text, KHStatusNAme text, Memo text);
