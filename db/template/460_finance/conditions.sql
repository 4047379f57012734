-- Filterable fields of the cash and bank pickers' advanced query, both
-- builds: the number, the date, the settlement account, the amount and the
-- operator. Expressions name the aliases of the pickers' texts.
CREATE TEMP TABLE cw_conditions (ModuleNo citext, FieldsName citext, Zh citext, En citext, DataType integer,
                                 TypeValue integer, SerialNo integer);
INSERT INTO cw_conditions
SELECT m.ModuleNo, f.FieldsName, f.Zh, f.En, f.DataType, f.TypeValue, f.SerialNo
FROM (VALUES ('frmSelectCWExpense', true), ('frmSelectCWInCome', true), ('frmSelectCWBank', false))
         AS m(ModuleNo, HasAccount)
JOIN (VALUES (1, 'a.OrderNo', '单号', 'Bill No', 1, 1, false), (2, 'a.OrderDate', '日期', 'Date', 3, 2, false),
             (3, 'a.RePayType', '结算帐户', 'Account', 5, 17, true),
             (4, 'ac.AccSubjectName', '结算帐户名称', 'Account Name', 1, 1, true),
             (5, 'a.Amount', '金额', 'Amount', 2, 1, false), (6, 'a.Operator', '制单人', 'Operator', 1, 1, false),
             (7, 'a.Memo', '备注', 'Memo', 1, 1, false))
         AS f(SerialNo, FieldsName, Zh, En, DataType, TypeValue, Account)
    ON m.HasAccount OR NOT f.Account;
INSERT INTO XTFCondition (ModuleNo, FieldsName, CFieldName, DataType, TypeValue)
SELECT ModuleNo, FieldsName, Zh, DataType, TypeValue FROM cw_conditions ORDER BY ModuleNo, SerialNo;
INSERT INTO XTFConditionE (ModuleNo, FieldsName, CFieldName, DataType, TypeValue)
SELECT ModuleNo, FieldsName, En, DataType, TypeValue FROM cw_conditions ORDER BY ModuleNo, SerialNo;
DROP TABLE cw_conditions;
