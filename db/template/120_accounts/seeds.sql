-- The default settlement accounts and expense categories, in the language
-- of the build the template is for (1 the English build).
SELECT P_InsertDefaultRows(CASE WHEN pg_temp.in_english() THEN 1 ELSE 0 END);
