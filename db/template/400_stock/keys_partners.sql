-- Warehouses, partners, departments and salesmen that stock rows and stock
-- documents name are not deleted.
ALTER TABLE CKCurrStore ADD CONSTRAINT ckcurrstore_storeno_fkey
    FOREIGN KEY (StoreNo) REFERENCES JBStore (StoreNo);

ALTER TABLE CKJHCheck ADD CONSTRAINT ckjhcheck_supplierno_fkey
    FOREIGN KEY (SupplierNo) REFERENCES JBSupplier (SupplierNo);
ALTER TABLE CKJHCheck ADD CONSTRAINT ckjhcheck_storeno_fkey
    FOREIGN KEY (StoreNo) REFERENCES JBStore (StoreNo);
CREATE INDEX CKJHCheck_StoreNo ON CKJHCheck (StoreNo);
ALTER TABLE CKJHCheck ADD CONSTRAINT ckjhcheck_departmentno_fkey
    FOREIGN KEY (DepartmentNo) REFERENCES JBDepartMent (DepartmentNo);
CREATE INDEX CKJHCheck_DepartmentNo ON CKJHCheck (DepartmentNo);
ALTER TABLE CKJHCheck ADD CONSTRAINT ckjhcheck_employeeno_fkey
    FOREIGN KEY (EmployeeNo) REFERENCES JBEmployee (EmployeeNo);
CREATE INDEX CKJHCheck_EmployeeNo ON CKJHCheck (EmployeeNo);

ALTER TABLE CKXSCheck ADD CONSTRAINT ckxscheck_clientno_fkey
    FOREIGN KEY (ClientNo) REFERENCES JBClient (ClientNo);
ALTER TABLE CKXSCheck ADD CONSTRAINT ckxscheck_storeno_fkey
    FOREIGN KEY (StoreNo) REFERENCES JBStore (StoreNo);
CREATE INDEX CKXSCheck_StoreNo ON CKXSCheck (StoreNo);
ALTER TABLE CKXSCheck ADD CONSTRAINT ckxscheck_departmentno_fkey
    FOREIGN KEY (DepartmentNo) REFERENCES JBDepartMent (DepartmentNo);
CREATE INDEX CKXSCheck_DepartmentNo ON CKXSCheck (DepartmentNo);
ALTER TABLE CKXSCheck ADD CONSTRAINT ckxscheck_employeeno_fkey
    FOREIGN KEY (EmployeeNo) REFERENCES JBEmployee (EmployeeNo);
CREATE INDEX CKXSCheck_EmployeeNo ON CKXSCheck (EmployeeNo);
