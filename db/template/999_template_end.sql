-- Runs after every other script. The template's own helpers leave the set:
-- an upgrade brings the stored SQL rows as the tables of its file, and its
-- scripts take only functions, views and kinds from the template.
DROP FUNCTION AddSqlFields(regclass, regclass, citext, regclass, integer);
