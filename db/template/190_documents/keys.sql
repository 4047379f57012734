-- Master records that documents name are not deleted.

ALTER TABLE JHOrder ADD CONSTRAINT jhorder_supplierno_fkey
    FOREIGN KEY (SupplierNo) REFERENCES JBSupplier (SupplierNo);
CREATE INDEX JHOrder_SupplierNo ON JHOrder (SupplierNo);

ALTER TABLE JHOrder ADD CONSTRAINT jhorder_storeno_fkey
    FOREIGN KEY (StoreNo) REFERENCES JBStore (StoreNo);
CREATE INDEX JHOrder_StoreNo ON JHOrder (StoreNo);

ALTER TABLE JHOrder ADD CONSTRAINT jhorder_departmentno_fkey
    FOREIGN KEY (DepartmentNo) REFERENCES JBDepartMent (DepartmentNo);
CREATE INDEX JHOrder_DepartmentNo ON JHOrder (DepartmentNo);

ALTER TABLE JHOrder ADD CONSTRAINT jhorder_employeeno_fkey
    FOREIGN KEY (EmployeeNo) REFERENCES JBEmployee (EmployeeNo);
CREATE INDEX JHOrder_EmployeeNo ON JHOrder (EmployeeNo);

ALTER TABLE JHOrder ADD CONSTRAINT jhorder_repaytype_fkey
    FOREIGN KEY (RePayType) REFERENCES JBAccountDetail (AccSubjectNo);
CREATE INDEX JHOrder_RePayType ON JHOrder (RePayType);

ALTER TABLE JHOrderDetail ADD CONSTRAINT jhorderdetail_goodsno_fkey
    FOREIGN KEY (GoodsNo) REFERENCES JBGoods (GoodsNo);
CREATE INDEX JHOrderDetail_GoodsNo ON JHOrderDetail (GoodsNo);

ALTER TABLE JHOrderDetail ADD CONSTRAINT jhorderdetail_storeno_fkey
    FOREIGN KEY (StoreNo) REFERENCES JBStore (StoreNo);
CREATE INDEX JHOrderDetail_StoreNo ON JHOrderDetail (StoreNo);

ALTER TABLE JHReOrder ADD CONSTRAINT jhreorder_supplierno_fkey
    FOREIGN KEY (SupplierNo) REFERENCES JBSupplier (SupplierNo);
CREATE INDEX JHReOrder_SupplierNo ON JHReOrder (SupplierNo);

ALTER TABLE JHReOrder ADD CONSTRAINT jhreorder_storeno_fkey
    FOREIGN KEY (StoreNo) REFERENCES JBStore (StoreNo);
CREATE INDEX JHReOrder_StoreNo ON JHReOrder (StoreNo);

ALTER TABLE JHReOrder ADD CONSTRAINT jhreorder_departmentno_fkey
    FOREIGN KEY (DepartmentNo) REFERENCES JBDepartMent (DepartmentNo);
CREATE INDEX JHReOrder_DepartmentNo ON JHReOrder (DepartmentNo);

ALTER TABLE JHReOrder ADD CONSTRAINT jhreorder_employeeno_fkey
    FOREIGN KEY (EmployeeNo) REFERENCES JBEmployee (EmployeeNo);
CREATE INDEX JHReOrder_EmployeeNo ON JHReOrder (EmployeeNo);

ALTER TABLE JHReOrder ADD CONSTRAINT jhreorder_repaytype_fkey
    FOREIGN KEY (RePayType) REFERENCES JBAccountDetail (AccSubjectNo);
CREATE INDEX JHReOrder_RePayType ON JHReOrder (RePayType);

ALTER TABLE JHReOrderDetail ADD CONSTRAINT jhreorderdetail_goodsno_fkey
    FOREIGN KEY (GoodsNo) REFERENCES JBGoods (GoodsNo);
CREATE INDEX JHReOrderDetail_GoodsNo ON JHReOrderDetail (GoodsNo);

ALTER TABLE JHReOrderDetail ADD CONSTRAINT jhreorderdetail_storeno_fkey
    FOREIGN KEY (StoreNo) REFERENCES JBStore (StoreNo);
CREATE INDEX JHReOrderDetail_StoreNo ON JHReOrderDetail (StoreNo);

ALTER TABLE XSOrder ADD CONSTRAINT xsorder_clientno_fkey
    FOREIGN KEY (ClientNo) REFERENCES JBClient (ClientNo);
CREATE INDEX XSOrder_ClientNo ON XSOrder (ClientNo);

ALTER TABLE XSOrder ADD CONSTRAINT xsorder_storeno_fkey
    FOREIGN KEY (StoreNo) REFERENCES JBStore (StoreNo);
CREATE INDEX XSOrder_StoreNo ON XSOrder (StoreNo);

ALTER TABLE XSOrder ADD CONSTRAINT xsorder_departmentno_fkey
    FOREIGN KEY (DepartmentNo) REFERENCES JBDepartMent (DepartmentNo);
CREATE INDEX XSOrder_DepartmentNo ON XSOrder (DepartmentNo);

ALTER TABLE XSOrder ADD CONSTRAINT xsorder_employeeno_fkey
    FOREIGN KEY (EmployeeNo) REFERENCES JBEmployee (EmployeeNo);
CREATE INDEX XSOrder_EmployeeNo ON XSOrder (EmployeeNo);

ALTER TABLE XSOrder ADD CONSTRAINT xsorder_repaytype_fkey
    FOREIGN KEY (RePayType) REFERENCES JBAccountDetail (AccSubjectNo);
CREATE INDEX XSOrder_RePayType ON XSOrder (RePayType);

ALTER TABLE XSOrderDetail ADD CONSTRAINT xsorderdetail_goodsno_fkey
    FOREIGN KEY (GoodsNo) REFERENCES JBGoods (GoodsNo);
CREATE INDEX XSOrderDetail_GoodsNo ON XSOrderDetail (GoodsNo);

ALTER TABLE XSOrderDetail ADD CONSTRAINT xsorderdetail_storeno_fkey
    FOREIGN KEY (StoreNo) REFERENCES JBStore (StoreNo);
CREATE INDEX XSOrderDetail_StoreNo ON XSOrderDetail (StoreNo);

ALTER TABLE XSReOrder ADD CONSTRAINT xsreorder_clientno_fkey
    FOREIGN KEY (ClientNo) REFERENCES JBClient (ClientNo);
CREATE INDEX XSReOrder_ClientNo ON XSReOrder (ClientNo);

ALTER TABLE XSReOrder ADD CONSTRAINT xsreorder_storeno_fkey
    FOREIGN KEY (StoreNo) REFERENCES JBStore (StoreNo);
CREATE INDEX XSReOrder_StoreNo ON XSReOrder (StoreNo);

ALTER TABLE XSReOrder ADD CONSTRAINT xsreorder_departmentno_fkey
    FOREIGN KEY (DepartmentNo) REFERENCES JBDepartMent (DepartmentNo);
CREATE INDEX XSReOrder_DepartmentNo ON XSReOrder (DepartmentNo);

ALTER TABLE XSReOrder ADD CONSTRAINT xsreorder_employeeno_fkey
    FOREIGN KEY (EmployeeNo) REFERENCES JBEmployee (EmployeeNo);
CREATE INDEX XSReOrder_EmployeeNo ON XSReOrder (EmployeeNo);

ALTER TABLE XSReOrder ADD CONSTRAINT xsreorder_repaytype_fkey
    FOREIGN KEY (RePayType) REFERENCES JBAccountDetail (AccSubjectNo);
CREATE INDEX XSReOrder_RePayType ON XSReOrder (RePayType);

ALTER TABLE XSReOrderDetail ADD CONSTRAINT xsreorderdetail_goodsno_fkey
    FOREIGN KEY (GoodsNo) REFERENCES JBGoods (GoodsNo);
CREATE INDEX XSReOrderDetail_GoodsNo ON XSReOrderDetail (GoodsNo);

ALTER TABLE XSReOrderDetail ADD CONSTRAINT xsreorderdetail_storeno_fkey
    FOREIGN KEY (StoreNo) REFERENCES JBStore (StoreNo);
CREATE INDEX XSReOrderDetail_StoreNo ON XSReOrderDetail (StoreNo);

ALTER TABLE JHPay ADD CONSTRAINT jhpay_supplierno_fkey
    FOREIGN KEY (SupplierNo) REFERENCES JBSupplier (SupplierNo);
CREATE INDEX JHPay_SupplierNo ON JHPay (SupplierNo);

ALTER TABLE JHPay ADD CONSTRAINT jhpay_departmentno_fkey
    FOREIGN KEY (DepartmentNo) REFERENCES JBDepartMent (DepartmentNo);
CREATE INDEX JHPay_DepartmentNo ON JHPay (DepartmentNo);

ALTER TABLE JHPay ADD CONSTRAINT jhpay_employeeno_fkey
    FOREIGN KEY (EmployeeNo) REFERENCES JBEmployee (EmployeeNo);
CREATE INDEX JHPay_EmployeeNo ON JHPay (EmployeeNo);

ALTER TABLE JHPay ADD CONSTRAINT jhpay_repaytype_fkey
    FOREIGN KEY (RePayType) REFERENCES JBAccountDetail (AccSubjectNo);
CREATE INDEX JHPay_RePayType ON JHPay (RePayType);

ALTER TABLE XSReceive ADD CONSTRAINT xsreceive_clientno_fkey
    FOREIGN KEY (ClientNo) REFERENCES JBClient (ClientNo);
CREATE INDEX XSReceive_ClientNo ON XSReceive (ClientNo);

ALTER TABLE XSReceive ADD CONSTRAINT xsreceive_departmentno_fkey
    FOREIGN KEY (DepartmentNo) REFERENCES JBDepartMent (DepartmentNo);
CREATE INDEX XSReceive_DepartmentNo ON XSReceive (DepartmentNo);

ALTER TABLE XSReceive ADD CONSTRAINT xsreceive_employeeno_fkey
    FOREIGN KEY (EmployeeNo) REFERENCES JBEmployee (EmployeeNo);
CREATE INDEX XSReceive_EmployeeNo ON XSReceive (EmployeeNo);

ALTER TABLE XSReceive ADD CONSTRAINT xsreceive_repaytype_fkey
    FOREIGN KEY (RePayType) REFERENCES JBAccountDetail (AccSubjectNo);
CREATE INDEX XSReceive_RePayType ON XSReceive (RePayType);

ALTER TABLE JHExpense ADD CONSTRAINT jhexpense_supplierno_fkey
    FOREIGN KEY (SupplierNo) REFERENCES JBSupplier (SupplierNo);
CREATE INDEX JHExpense_SupplierNo ON JHExpense (SupplierNo);

ALTER TABLE JHExpense ADD CONSTRAINT jhexpense_departmentno_fkey
    FOREIGN KEY (DepartmentNo) REFERENCES JBDepartMent (DepartmentNo);
CREATE INDEX JHExpense_DepartmentNo ON JHExpense (DepartmentNo);

ALTER TABLE JHExpense ADD CONSTRAINT jhexpense_employeeno_fkey
    FOREIGN KEY (EmployeeNo) REFERENCES JBEmployee (EmployeeNo);
CREATE INDEX JHExpense_EmployeeNo ON JHExpense (EmployeeNo);

ALTER TABLE JHExpense ADD CONSTRAINT jhexpense_repaytype_fkey
    FOREIGN KEY (RePayType) REFERENCES JBAccountDetail (AccSubjectNo);
CREATE INDEX JHExpense_RePayType ON JHExpense (RePayType);

ALTER TABLE JHExpenseDetail ADD CONSTRAINT jhexpensedetail_expenseno_fkey
    FOREIGN KEY (ExpenseNo) REFERENCES JBExpense (ExpenseNo);
CREATE INDEX JHExpenseDetail_ExpenseNo ON JHExpenseDetail (ExpenseNo);

ALTER TABLE XSExpense ADD CONSTRAINT xsexpense_clientno_fkey
    FOREIGN KEY (ClientNo) REFERENCES JBClient (ClientNo);
CREATE INDEX XSExpense_ClientNo ON XSExpense (ClientNo);

ALTER TABLE XSExpense ADD CONSTRAINT xsexpense_departmentno_fkey
    FOREIGN KEY (DepartmentNo) REFERENCES JBDepartMent (DepartmentNo);
CREATE INDEX XSExpense_DepartmentNo ON XSExpense (DepartmentNo);

ALTER TABLE XSExpense ADD CONSTRAINT xsexpense_employeeno_fkey
    FOREIGN KEY (EmployeeNo) REFERENCES JBEmployee (EmployeeNo);
CREATE INDEX XSExpense_EmployeeNo ON XSExpense (EmployeeNo);

ALTER TABLE XSExpense ADD CONSTRAINT xsexpense_repaytype_fkey
    FOREIGN KEY (RePayType) REFERENCES JBAccountDetail (AccSubjectNo);
CREATE INDEX XSExpense_RePayType ON XSExpense (RePayType);

ALTER TABLE XSExpenseDetail ADD CONSTRAINT xsexpensedetail_expenseno_fkey
    FOREIGN KEY (ExpenseNo) REFERENCES JBExpense (ExpenseNo);
CREATE INDEX XSExpenseDetail_ExpenseNo ON XSExpenseDetail (ExpenseNo);

-- A return line names the order line it came from.
CREATE INDEX JHReOrderDetail_RelateOrderNo ON JHReOrderDetail (RelateOrderNo, OrderSerialNo);
CREATE INDEX XSReOrderDetail_RelateOrderNo ON XSReOrderDetail (RelateOrderNo, OrderSerialNo);
