-- The settlement accounts and top expense categories every account set
-- starts with; the template and a rebuild that empties the master data both
-- write them from here. p_Version 1 is the English build.
CREATE FUNCTION P_InsertDefaultRows(p_Version integer)
RETURNS void LANGUAGE sql AS $$
    INSERT INTO JBAccountDetail (AccSubjectNo, AccSubjectCode, AccSubjectName, TypeNo, SysFlag) VALUES
        ('001', '001', CASE WHEN p_Version = 1 THEN 'Cash' ELSE '现金' END, '21120015', 1),
        ('002', '002', CASE WHEN p_Version = 1 THEN 'Bank Of China' ELSE '工商银行' END, '21120016', 1);
    INSERT INTO JBExpenseType (TypeNo, TypeCode, TypeName, ParentNo, AutoCode) VALUES
        ('10001', '001', CASE WHEN p_Version = 1 THEN 'Income' ELSE '收入类' END, '0', '10001'),
        ('10002', '002', CASE WHEN p_Version = 1 THEN 'Payout' ELSE '支出类' END, '0', '10002');
$$;
