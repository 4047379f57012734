-- The default print template of the operators' list, made from its grid columns.
SELECT AddDefaultListReport('frmUserInfo', 'SQLUser');
