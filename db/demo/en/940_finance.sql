-- The English build's names of the cash and bank documents.
UPDATE JBExpense x SET ExpenseName = v.n
FROM (VALUES ('004', 'Rent'), ('005', 'Interest income')) AS v(c, n) WHERE x.ExpenseCode = v.c;
UPDATE CWExpenseDetail d SET ExpenseName = x.ExpenseName FROM JBExpense x WHERE x.ExpenseNo = d.ExpenseNo;
UPDATE CWInComeDetail d SET ExpenseName = x.ExpenseName FROM JBExpense x WHERE x.ExpenseNo = d.ExpenseNo;
UPDATE CWExpense SET Memo = 'Shop rent of the month';
UPDATE CWBank SET Memo = 'Cash paid into the bank';
UPDATE CWInCome SET Memo = 'Interest on the current account';
