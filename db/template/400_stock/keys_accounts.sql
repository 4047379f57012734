-- A settlement account that receipts and deliveries name is not deleted.
ALTER TABLE CKJHCheck ADD CONSTRAINT ckjhcheck_repaytype_fkey
    FOREIGN KEY (RePayType) REFERENCES JBAccountDetail (AccSubjectNo);
CREATE INDEX CKJHCheck_RePayType ON CKJHCheck (RePayType);

ALTER TABLE CKXSCheck ADD CONSTRAINT ckxscheck_repaytype_fkey
    FOREIGN KEY (RePayType) REFERENCES JBAccountDetail (AccSubjectNo);
CREATE INDEX CKXSCheck_RePayType ON CKXSCheck (RePayType);
