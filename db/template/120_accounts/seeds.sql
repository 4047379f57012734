-- The default settlement accounts and expense categories.
SELECT P_InsertDefaultRows(0);
