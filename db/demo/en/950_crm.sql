-- The English build's names of the client-relations look-ups and log.
UPDATE KHBSourece x SET KHSoureceName = v.n FROM (VALUES ('01', 'Trade fair'), ('02', 'Referral'), ('03', 'Internet')) AS v(c, n) WHERE x.KHSoureceCode = v.c;
UPDATE KHBStatus x SET KHStatusNAme = v.n FROM (VALUES ('01', 'Prospect'), ('02', 'Active'), ('03', 'Lost')) AS v(c, n) WHERE x.KHStatusCode = v.c;
UPDATE KHBClientKind x SET ClientKindName = v.n FROM (VALUES ('1111000001', 'Company'), ('1111000002', 'Public body')) AS v(c, n) WHERE x.ClientKindNo = v.c;
UPDATE KHBIndustry x SET IndustryName = v.n FROM (VALUES ('1111000001', 'Retail'), ('1111000002', 'Education'), ('1111000003', 'IT')) AS v(c, n) WHERE x.IndustryNo = v.c;
UPDATE KHBCreditLevel x SET CreaditNAme = v.n FROM (VALUES ('1111000001', 'Good'), ('1111000002', 'Fair'), ('1111000003', 'Normal')) AS v(c, n) WHERE x.CreditNo = v.c;
UPDATE KHContactMeans x SET CMeansName = v.n FROM (VALUES ('1111000001', 'Telephone'), ('1111000002', 'Visit'), ('1111000003', 'E-mail')) AS v(c, n) WHERE x.CMeansNo = v.c;
UPDATE KHContactKind x SET CKindNAme = v.n FROM (VALUES ('1111000001', 'First contact'), ('1111000002', 'Quotation'), ('1111000003', 'After sales')) AS v(c, n) WHERE x.CKindNo = v.c;
UPDATE KHBChanceLevel x SET ChanceLeveName = v.n FROM (VALUES ('1111000001', 'High'), ('1111000002', 'Medium'), ('1111000003', 'Low')) AS v(c, n) WHERE x.ChanceLevelNo = v.c;
UPDATE KHBInterviewType x SET InteviewTypeName = v.n FROM (VALUES ('1111000001', 'Phone call'), ('1111000002', 'Visit')) AS v(c, n) WHERE x.InteviewTypeNo = v.c;
UPDATE KHOPChange SET OldOpName = 'Administrator', NewOpName = 'Sales clerk', ChangeType = 'Transfer',
                      Reasons = 'Operator: Administrator  transfered client' WHERE KHOPChangeNo = '11110001';
UPDATE KHOPChange SET OldOpName = 'Sales clerk', NewOpName = 'Purchasing clerk', ChangeType = 'Shware',
                      Reasons = 'Operator: Sales clerk  shared client' WHERE KHOPChangeNo = '11110002';
UPDATE KHContactMan x SET LinkManName = v.n, Sex = v.s, Duty = v.d
FROM (VALUES ('1111000001', 'He Ping', 'Male', 'Purchasing manager'), ('1111000002', 'Lin Xiao', 'Female', 'Office'),
             ('1111000003', 'Xu Min', 'Female', 'Shop manager')) AS v(c, n, s, d) WHERE x.LinkManNo = v.c;
UPDATE KHContact x SET Content = v.t, BackMsg = v.b
FROM (VALUES ('1111000001', 'Presented the new printers', 'Interested, wants a quotation'),
             ('1111000002', 'Quotation on site', 'Too dear, to be discussed'),
             ('1111000003', 'Recommended till rolls', 'Will order next month')) AS v(c, t, b) WHERE x.ContactNo = v.c;
UPDATE KHInterview SET InterviewContent = 'How the printers work', BackMSG = 'Satisfied';
UPDATE KHSaleChance SET Theme = 'Office equipment renewal', Description = 'All printers replaced, copy paper stocked';
