-- Money outside trade: the shop's rent paid from the bank, the bank's
-- interest and cash taken to the bank, audited with the other documents.
INSERT INTO JBExpense (ExpenseNo, ExpenseCode, ExpenseName, TypeNo) VALUES
    ('11110004', '004', '房租', '10002'),
    ('11110005', '005', '利息收入', '10001');

-- A cash or bank document on day n by the administrator for the employee
-- emp. Other expense and income: items 'code:amount,...' against account;
-- a transfer: lines 'from:to:amount,...' of account keys.
CREATE FUNCTION pg_temp.cw(tbl text, n integer, k integer, emp text, account text, items text, memo text)
    RETURNS text LANGUAGE plpgsql AS $$
DECLARE
    no text := pg_temp.no(tbl, n, k);
    item text; part text[]; serial integer := 0;
BEGIN
    EXECUTE format('INSERT INTO %s (OrderNo, OrderDate, Operator, DepartmentNo, EmployeeNo, Memo) '
                   'SELECT $1, $2, coalesce((SELECT UserName FROM JBUser WHERE UserCode = ''system''), ''系统管理员''), '
                   'e.DepartmentNo, e.EmployeeNo, $3 FROM JBEmployee e WHERE e.EmployeeCode = $4', tbl)
        USING no, pg_temp.d(n), memo, emp;
    IF tbl <> 'CWBank' THEN
        EXECUTE format('UPDATE %s SET RePayType = $1 WHERE OrderNo = $2', tbl) USING account, no;
        RETURN pg_temp.expense_items(tbl, no, items);
    END IF;
    FOREACH item IN ARRAY string_to_array(items, ',') LOOP
        part := string_to_array(item, ':');
        serial := serial + 1;
        INSERT INTO CWBankDetail (OrderNo, SerialNo, OutRePayType, OutRePayName, InRePayType, InRePayName, Amount)
        SELECT no, serial, o.AccSubjectNo, o.AccSubjectName, i.AccSubjectNo, i.AccSubjectName, part[3]::numeric
        FROM JBAccountDetail o, JBAccountDetail i WHERE o.AccSubjectNo = part[1] AND i.AccSubjectNo = part[2];
    END LOOP;
    UPDATE CWBank SET Amount = (SELECT sum(Amount) FROM CWBankDetail WHERE OrderNo = no) WHERE OrderNo = no;
    PERFORM pg_temp.queue(tbl, no);
    RETURN no;
END $$;

SELECT pg_temp.cw('CWExpense', 25, 1, '005', '002', '004:3000', '本月门市房租');
SELECT pg_temp.cw('CWBank', 10, 1, '005', NULL, '001:002:5000', '现金存入银行');
SELECT pg_temp.cw('CWInCome', 5, 1, '005', '002', '005:45.6', '活期存款利息');
