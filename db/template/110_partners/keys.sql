-- Rows that others name are not deleted while they are named: a department
-- its employees name, an employee named as keeper or salesman, a category,
-- level or look-up a partner names, a warehouse a shop names.
ALTER TABLE JBEmployee ADD CONSTRAINT jbemployee_departmentno_fkey
    FOREIGN KEY (DepartmentNo) REFERENCES JBDepartMent (DepartmentNo);
CREATE INDEX JBEmployee_DepartmentNo ON JBEmployee (DepartmentNo);

ALTER TABLE JBStore ADD CONSTRAINT jbstore_employeeno_fkey
    FOREIGN KEY (EmployeeNo) REFERENCES JBEmployee (EmployeeNo);
CREATE INDEX JBStore_EmployeeNo ON JBStore (EmployeeNo);

ALTER TABLE JBSupplier ADD CONSTRAINT jbsupplier_suppliertypeno_fkey
    FOREIGN KEY (SupplierTypeNo) REFERENCES JBSupplierType (SupplierTypeNo);
CREATE INDEX JBSupplier_SupplierTypeNo ON JBSupplier (SupplierTypeNo);
ALTER TABLE JBSupplier ADD CONSTRAINT jbsupplier_employeeno_fkey
    FOREIGN KEY (EmployeeNo) REFERENCES JBEmployee (EmployeeNo);
CREATE INDEX JBSupplier_EmployeeNo ON JBSupplier (EmployeeNo);

ALTER TABLE JBClient ADD CONSTRAINT jbclient_typeno_fkey
    FOREIGN KEY (TypeNo) REFERENCES JBClientType (TypeNo);
CREATE INDEX JBClient_TypeNo ON JBClient (TypeNo);
ALTER TABLE JBClient ADD CONSTRAINT jbclient_employeeno_fkey
    FOREIGN KEY (EmployeeNo) REFERENCES JBEmployee (EmployeeNo);
CREATE INDEX JBClient_EmployeeNo ON JBClient (EmployeeNo);
ALTER TABLE JBClient ADD CONSTRAINT jbclient_clientlevelno_fkey
    FOREIGN KEY (ClientLevelNo) REFERENCES JBClientLevel (ClientLevelNo);
CREATE INDEX JBClient_ClientLevelNo ON JBClient (ClientLevelNo);
ALTER TABLE JBClient ADD CONSTRAINT jbclient_khsoureceno_fkey
    FOREIGN KEY (KHSoureceNo) REFERENCES KHBSourece (KHSoureceNo);
CREATE INDEX JBClient_KHSoureceNo ON JBClient (KHSoureceNo);
ALTER TABLE JBClient ADD CONSTRAINT jbclient_khstatusno_fkey
    FOREIGN KEY (KHStatusNo) REFERENCES KHBStatus (KHStatusNo);
CREATE INDEX JBClient_KHStatusNo ON JBClient (KHStatusNo);
ALTER TABLE JBClient ADD CONSTRAINT jbclient_creditno_fkey
    FOREIGN KEY (CreditNo) REFERENCES KHBCreditLevel (CreditNo);
CREATE INDEX JBClient_CreditNo ON JBClient (CreditNo);
ALTER TABLE JBClient ADD CONSTRAINT jbclient_clientkindno_fkey
    FOREIGN KEY (ClientKindNo) REFERENCES KHBClientKind (ClientKindNo);
CREATE INDEX JBClient_ClientKindNo ON JBClient (ClientKindNo);
ALTER TABLE JBClient ADD CONSTRAINT jbclient_industryno_fkey
    FOREIGN KEY (IndustryNo) REFERENCES KHBIndustry (IndustryNo);
CREATE INDEX JBClient_IndustryNo ON JBClient (IndustryNo);

ALTER TABLE QTShop ADD CONSTRAINT qtshop_storeno_fkey
    FOREIGN KEY (StoreNo) REFERENCES JBStore (StoreNo);
CREATE INDEX QTShop_StoreNo ON QTShop (StoreNo);
ALTER TABLE QTShopTem ADD CONSTRAINT qtshoptem_shopno_fkey
    FOREIGN KEY (ShopNo) REFERENCES QTShop (ShopNo);
CREATE INDEX QTShopTem_ShopNo ON QTShopTem (ShopNo);
