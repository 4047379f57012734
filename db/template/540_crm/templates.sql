-- The default print template of the client management list, made from its
-- grid columns.
SELECT AddDefaultListReport('frmClientManage', 'SQLClient');
