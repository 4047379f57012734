-- A chart account that settlement accounts name, and a category that items
-- name, are not deleted.
ALTER TABLE JBAccountDetail ADD CONSTRAINT jbaccountdetail_typeno_fkey
    FOREIGN KEY (TypeNo) REFERENCES JBAccountObj (TypeNo);
CREATE INDEX JBAccountDetail_TypeNo ON JBAccountDetail (TypeNo);

ALTER TABLE JBExpense ADD CONSTRAINT jbexpense_typeno_fkey
    FOREIGN KEY (TypeNo) REFERENCES JBExpenseType (TypeNo);
CREATE INDEX JBExpense_TypeNo ON JBExpense (TypeNo);
