-- Client relations: the look-ups the client records name (source, status,
-- kind, industry and credit level live with the clients in 110_partners),
-- and the log of clients shared with or moved to other operators.
CREATE TABLE KHContactMeans (
    CMeansNo   citext COLLATE "C" PRIMARY KEY,
    CMeansName citext NOT NULL,
    Memo       citext,
    CONSTRAINT khcontactmeans_cmeansname_key UNIQUE (CMeansName)
);

CREATE TABLE KHContactKind (
    CKindNo   citext COLLATE "C" PRIMARY KEY,
    CKindNAme citext NOT NULL,
    Memo      citext,
    CONSTRAINT khcontactkind_ckindname_key UNIQUE (CKindNAme)
);

CREATE TABLE KHBChanceLevel (
    ChanceLevelNo  citext COLLATE "C" PRIMARY KEY,
    ChanceLeveName citext NOT NULL,
    Memo           citext,
    CONSTRAINT khbchancelevel_chancelevename_key UNIQUE (ChanceLeveName)
);

CREATE TABLE KHBInterviewType (
    InteviewTypeNo   citext COLLATE "C" PRIMARY KEY,
    InteviewTypeName citext NOT NULL,
    Memo             citext,
    CONSTRAINT khbinterviewtype_inteviewtypename_key UNIQUE (InteviewTypeName)
);

-- The look-ups without a code keep their names apart ("已存在相同编号或名称").
ALTER TABLE KHBClientKind ADD CONSTRAINT khbclientkind_clientkindname_key UNIQUE (ClientKindName);
ALTER TABLE KHBIndustry ADD CONSTRAINT khbindustry_industryname_key UNIQUE (IndustryName);
ALTER TABLE KHBCreditLevel ADD CONSTRAINT khbcreditlevel_creaditname_key UNIQUE (CreaditNAme);

-- One row per client and target operator of a share or move run.
CREATE TABLE KHOPChange (
    KHOPChangeNo citext COLLATE "C" PRIMARY KEY,
    ChangeDate   timestamp(3),
    ClientNo     citext COLLATE "C" REFERENCES JBClient (ClientNo),
    OldOpName    citext,
    NewOpName    citext,
    Reasons      citext,
    ChangeType   citext
);
CREATE INDEX KHOPChange_ClientNo ON KHOPChange (ClientNo);

-- The records a client's relations keep, each under its own key (the
-- organisation code and a 6-digit serial) and its client. A contact person
-- other records name stays while they name it.
CREATE TABLE KHContactMan (
    LinkManNo   citext COLLATE "C" PRIMARY KEY,
    ClientNo    citext COLLATE "C" NOT NULL REFERENCES JBClient (ClientNo),
    LinkManCode citext NOT NULL,
    LinkManName citext NOT NULL,
    Department  citext,
    Sex         citext,
    Duty        citext,
    BirthDate   timestamp(3),
    TelePhone   citext,
    MobilPhone  citext,
    Email       citext,
    QQ          citext,
    MSN         citext,
    Address     citext,
    Memo        citext,
    MainFlag    smallint DEFAULT 0,
    CONSTRAINT khcontactman_code_key UNIQUE (ClientNo, LinkManCode)
);

CREATE TABLE KHContact (
    ContactNo   citext COLLATE "C" PRIMARY KEY,
    ClientNo    citext COLLATE "C" NOT NULL REFERENCES JBClient (ClientNo),
    ContactDate timestamp(3),
    CMeansNo    citext COLLATE "C" REFERENCES KHContactMeans (CMeansNo),
    CKindNo     citext COLLATE "C" REFERENCES KHContactKind (CKindNo),
    Content     citext,
    BackMsg     citext,
    NextDdate   timestamp(3),
    LinkManNo   citext COLLATE "C" REFERENCES KHContactMan (LinkManNo)
);
CREATE INDEX KHContact_ClientNo ON KHContact (ClientNo);

CREATE TABLE KHSaleChance (
    SaleChanceNo  citext COLLATE "C" PRIMARY KEY,
    ClientNo      citext COLLATE "C" NOT NULL REFERENCES JBClient (ClientNo),
    Theme         citext NOT NULL,
    CreateDate    timestamp(3),
    PreDate       timestamp(3),
    PreAmount     numeric(18,4) DEFAULT 0,
    DiffAmount    numeric(18,4) DEFAULT 0,
    FinishFlag    smallint DEFAULT 0,
    Description   citext,
    ChanceLevelNo citext COLLATE "C" REFERENCES KHBChanceLevel (ChanceLevelNo),
    UserNo        citext COLLATE "C",
    LinkManNo     citext COLLATE "C" REFERENCES KHContactMan (LinkManNo)
);
CREATE INDEX KHSaleChance_ClientNo ON KHSaleChance (ClientNo);

-- The goods of a sale chance, each goods once.
CREATE TABLE KHSaleChanceDetail (
    SaleChanceNo citext COLLATE "C" NOT NULL REFERENCES KHSaleChance (SaleChanceNo),
    GoodsNo      citext COLLATE "C" NOT NULL REFERENCES JBGoods (GoodsNo),
    CPrice       numeric(18,6) DEFAULT 0,
    Quantity     numeric(18,4) DEFAULT 0,
    CAmount      numeric(18,4) DEFAULT 0,
    WePrice      numeric(18,6) DEFAULT 0,
    WeAmount     numeric(18,4) DEFAULT 0,
    ClientPrice  numeric(18,6) DEFAULT 0,
    ClientAmount numeric(18,4) DEFAULT 0,
    DiffAmount   numeric(18,4) DEFAULT 0,
    Memo         citext,
    PRIMARY KEY (SaleChanceNo, GoodsNo)
);
CREATE INDEX KHSaleChanceDetail_GoodsNo ON KHSaleChanceDetail (GoodsNo);

CREATE TABLE KHServer (
    KHSeverNo     citext COLLATE "C" PRIMARY KEY,
    ClientNo      citext COLLATE "C" NOT NULL REFERENCES JBClient (ClientNo),
    ServerDate    timestamp(3),
    ServerDays    integer DEFAULT 0,
    ContactPhone  citext,
    MobilePohne   citext,
    ServerContent citext,
    Method        citext,
    UserNo        citext COLLATE "C",
    LinkManNo     citext COLLATE "C" REFERENCES KHContactMan (LinkManNo)
);
CREATE INDEX KHServer_ClientNo ON KHServer (ClientNo);

CREATE TABLE KHInterview (
    InteviewNo       citext COLLATE "C" PRIMARY KEY,
    ClientNo         citext COLLATE "C" NOT NULL REFERENCES JBClient (ClientNo),
    InterviewDate    timestamp(3),
    InterViewTime    citext,
    InterviewContent citext,
    BackMSG          citext,
    UserNo           citext COLLATE "C",
    LinkManNo        citext COLLATE "C" REFERENCES KHContactMan (LinkManNo),
    InteviewTypeNo   citext COLLATE "C" REFERENCES KHBInterviewType (InteviewTypeNo)
);
CREATE INDEX KHInterview_ClientNo ON KHInterview (ClientNo);

CREATE TABLE KHCompact (
    CompactNo      citext COLLATE "C" PRIMARY KEY,
    ClientNo       citext COLLATE "C" NOT NULL REFERENCES JBClient (ClientNo),
    EndorseDate    timestamp(3),
    ExcueDate      timestamp(3),
    EndDate        timestamp(3),
    CompactName    citext,
    CompactContent citext,
    UserNo         citext COLLATE "C",
    LinkManNo      citext COLLATE "C" REFERENCES KHContactMan (LinkManNo)
);
CREATE INDEX KHCompact_ClientNo ON KHCompact (ClientNo);

CREATE TABLE KHStop (
    StopNo   citext COLLATE "C" PRIMARY KEY,
    ClientNo citext COLLATE "C" NOT NULL REFERENCES JBClient (ClientNo),
    StopDate timestamp(3),
    Reasons  citext
);
CREATE INDEX KHStop_ClientNo ON KHStop (ClientNo);
