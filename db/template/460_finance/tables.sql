-- Cash and bank documents: other expenses paid out of one settlement
-- account (CWExpense), other income received into one (CWInCome), and
-- transfers between two (CWBank, one per line). Saving writes no balance;
-- audit, un-audit and red reversal move JBAccountDetail.Amount through
-- P_PostCWDocument. Header amounts are the sums of the lines.
CREATE TABLE CWExpense (
    OrderNo      citext NOT NULL,
    OrderDate    timestamp(3),
    Operator     citext COLLATE "zh-x-icu",
    DepartmentNo citext,
    EmployeeNo   citext,
    RePayType    citext,
    Amount       numeric(18,4) DEFAULT 0,
    Memo         citext COLLATE "zh-x-icu",
    CheckFlag    smallint DEFAULT 0,
    CheckMan     citext COLLATE "zh-x-icu",
    CheckDate    timestamp(3),
    RedFlag      smallint DEFAULT 0,
    RedMan       citext COLLATE "zh-x-icu",
    RedDate      timestamp(3),
    HasRed       smallint DEFAULT 0,
    CONSTRAINT cwexpense_pkey PRIMARY KEY (OrderNo)
);

CREATE TABLE CWExpenseDetail (
    OrderNo     citext  NOT NULL,
    SerialNo    integer NOT NULL,
    ExpenseNo   citext,
    ExpenseCode citext COLLATE "zh-x-icu",
    ExpenseName citext COLLATE "zh-x-icu",
    Amount      numeric(18,4) DEFAULT 0,
    Memo        citext COLLATE "zh-x-icu",
    CONSTRAINT cwexpensedetail_pkey PRIMARY KEY (OrderNo, SerialNo)
);

-- Other income: the same shape.
CREATE TABLE CWInCome (LIKE CWExpense INCLUDING DEFAULTS, CONSTRAINT cwincome_pkey PRIMARY KEY (OrderNo));
CREATE TABLE CWInComeDetail (LIKE CWExpenseDetail INCLUDING DEFAULTS,
                             CONSTRAINT cwincomedetail_pkey PRIMARY KEY (OrderNo, SerialNo));

CREATE TABLE CWBank (
    OrderNo      citext NOT NULL,
    OrderDate    timestamp(3),
    Operator     citext COLLATE "zh-x-icu",
    DepartmentNo citext,
    EmployeeNo   citext,
    Amount       numeric(18,4) DEFAULT 0,
    Memo         citext COLLATE "zh-x-icu",
    CheckFlag    smallint DEFAULT 0,
    CheckMan     citext COLLATE "zh-x-icu",
    CheckDate    timestamp(3),
    RedFlag      smallint DEFAULT 0,
    RedMan       citext COLLATE "zh-x-icu",
    RedDate      timestamp(3),
    HasRed       smallint DEFAULT 0,
    CONSTRAINT cwbank_pkey PRIMARY KEY (OrderNo)
);

-- Money leaves OutRePayType and enters InRePayType.
CREATE TABLE CWBankDetail (
    OrderNo      citext  NOT NULL,
    SerialNo     integer NOT NULL,
    OutRePayType citext,
    OutRePayName citext COLLATE "zh-x-icu",
    InRePayType  citext,
    InRePayName  citext COLLATE "zh-x-icu",
    Amount       numeric(18,4) DEFAULT 0,
    Memo         citext COLLATE "zh-x-icu",
    CONSTRAINT cwbankdetail_pkey PRIMARY KEY (OrderNo, SerialNo)
);

-- Masters in use cannot be deleted; lines belong to their document.
ALTER TABLE CWExpense
    ADD CONSTRAINT cwexpense_departmentno_fkey FOREIGN KEY (DepartmentNo) REFERENCES JBDepartMent (DepartmentNo),
    ADD CONSTRAINT cwexpense_employeeno_fkey FOREIGN KEY (EmployeeNo) REFERENCES JBEmployee (EmployeeNo),
    ADD CONSTRAINT cwexpense_repaytype_fkey FOREIGN KEY (RePayType) REFERENCES JBAccountDetail (AccSubjectNo);
ALTER TABLE CWExpenseDetail
    ADD CONSTRAINT cwexpensedetail_orderno_fkey FOREIGN KEY (OrderNo) REFERENCES CWExpense (OrderNo),
    ADD CONSTRAINT cwexpensedetail_expenseno_fkey FOREIGN KEY (ExpenseNo) REFERENCES JBExpense (ExpenseNo);
ALTER TABLE CWInCome
    ADD CONSTRAINT cwincome_departmentno_fkey FOREIGN KEY (DepartmentNo) REFERENCES JBDepartMent (DepartmentNo),
    ADD CONSTRAINT cwincome_employeeno_fkey FOREIGN KEY (EmployeeNo) REFERENCES JBEmployee (EmployeeNo),
    ADD CONSTRAINT cwincome_repaytype_fkey FOREIGN KEY (RePayType) REFERENCES JBAccountDetail (AccSubjectNo);
ALTER TABLE CWInComeDetail
    ADD CONSTRAINT cwincomedetail_orderno_fkey FOREIGN KEY (OrderNo) REFERENCES CWInCome (OrderNo),
    ADD CONSTRAINT cwincomedetail_expenseno_fkey FOREIGN KEY (ExpenseNo) REFERENCES JBExpense (ExpenseNo);
ALTER TABLE CWBank
    ADD CONSTRAINT cwbank_departmentno_fkey FOREIGN KEY (DepartmentNo) REFERENCES JBDepartMent (DepartmentNo),
    ADD CONSTRAINT cwbank_employeeno_fkey FOREIGN KEY (EmployeeNo) REFERENCES JBEmployee (EmployeeNo);
ALTER TABLE CWBankDetail
    ADD CONSTRAINT cwbankdetail_orderno_fkey FOREIGN KEY (OrderNo) REFERENCES CWBank (OrderNo),
    ADD CONSTRAINT cwbankdetail_outrepaytype_fkey FOREIGN KEY (OutRePayType) REFERENCES JBAccountDetail (AccSubjectNo),
    ADD CONSTRAINT cwbankdetail_inrepaytype_fkey FOREIGN KEY (InRePayType) REFERENCES JBAccountDetail (AccSubjectNo);

CREATE INDEX CWExpense_DepartmentNo ON CWExpense (DepartmentNo);
CREATE INDEX CWExpense_EmployeeNo ON CWExpense (EmployeeNo);
CREATE INDEX CWExpense_RePayType ON CWExpense (RePayType, OrderDate);
CREATE INDEX CWExpense_OrderDate ON CWExpense (OrderDate);
CREATE INDEX CWExpenseDetail_ExpenseNo ON CWExpenseDetail (ExpenseNo);
CREATE INDEX CWInCome_DepartmentNo ON CWInCome (DepartmentNo);
CREATE INDEX CWInCome_EmployeeNo ON CWInCome (EmployeeNo);
CREATE INDEX CWInCome_RePayType ON CWInCome (RePayType, OrderDate);
CREATE INDEX CWInCome_OrderDate ON CWInCome (OrderDate);
CREATE INDEX CWInComeDetail_ExpenseNo ON CWInComeDetail (ExpenseNo);
CREATE INDEX CWBank_DepartmentNo ON CWBank (DepartmentNo);
CREATE INDEX CWBank_EmployeeNo ON CWBank (EmployeeNo);
CREATE INDEX CWBank_OrderDate ON CWBank (OrderDate);
CREATE INDEX CWBankDetail_OutRePayType ON CWBankDetail (OutRePayType);
CREATE INDEX CWBankDetail_InRePayType ON CWBankDetail (InRePayType);
-- A transfer's lines by their number's bytes, which are their header's
-- (functions/numbers.sql): the moves of one transfer (V_AccountMove).
CREATE INDEX CWBankDetail_OrderBytes ON CWBankDetail USING hash (CAST(OrderNo AS text));
