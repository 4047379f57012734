-- The schema versions after the first, each with the scripts that bring a
-- set of the version before it up to it: its tables, then its functions and
-- views (shell/accounts/Upgrade.cpp runs them, in one transaction with the
-- release's system tables).
INSERT INTO XTUpgrade (UpgradeID, CurrVersion, UpgradeDate, TableSQL, ProceViewSQL, Description)
VALUES (2, 1.1, '2026-12-14', @upgrade:1.1_tables.sql@ || @upgrade:1.1_ledger_post_time.sql@,
        @upgrade:1.1_procedures.sql@,
        'Halvanta 1.1: keys compared byte by byte');
INSERT INTO XTUpgrade (UpgradeID, CurrVersion, UpgradeDate, TableSQL, ProceViewSQL, Description)
VALUES (3, 1.2, '2026-12-17', @upgrade:1.2_tables.sql@, @upgrade:1.2_procedures.sql@,
        'Halvanta 1.2: the stock ledger closes at the stock');
