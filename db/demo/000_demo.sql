-- Demo books: the empty template plus sample master data (added as the
-- master-data tables arrive).
SELECT 1;
