-- Client relations: the look-ups the client records name (source, status,
-- kind, industry and credit level live with the clients in 110_partners),
-- and the log of clients shared with or moved to other operators.
CREATE TABLE KHContactMeans (
    CMeansNo   citext PRIMARY KEY,
    CMeansName citext COLLATE "zh-x-icu" NOT NULL,
    Memo       citext COLLATE "zh-x-icu",
    CONSTRAINT khcontactmeans_cmeansname_key UNIQUE (CMeansName)
);

CREATE TABLE KHContactKind (
    CKindNo   citext PRIMARY KEY,
    CKindNAme citext COLLATE "zh-x-icu" NOT NULL,
    Memo      citext COLLATE "zh-x-icu",
    CONSTRAINT khcontactkind_ckindname_key UNIQUE (CKindNAme)
);

CREATE TABLE KHBChanceLevel (
    ChanceLevelNo  citext PRIMARY KEY,
    ChanceLeveName citext COLLATE "zh-x-icu" NOT NULL,
    Memo           citext COLLATE "zh-x-icu",
    CONSTRAINT khbchancelevel_chancelevename_key UNIQUE (ChanceLeveName)
);

CREATE TABLE KHBInterviewType (
    InteviewTypeNo   citext PRIMARY KEY,
    InteviewTypeName citext COLLATE "zh-x-icu" NOT NULL,
    Memo             citext COLLATE "zh-x-icu",
    CONSTRAINT khbinterviewtype_inteviewtypename_key UNIQUE (InteviewTypeName)
);

-- The look-ups without a code keep their names apart ("已存在相同编号或名称").
ALTER TABLE KHBClientKind ADD CONSTRAINT khbclientkind_clientkindname_key UNIQUE (ClientKindName);
ALTER TABLE KHBIndustry ADD CONSTRAINT khbindustry_industryname_key UNIQUE (IndustryName);
ALTER TABLE KHBCreditLevel ADD CONSTRAINT khbcreditlevel_creaditname_key UNIQUE (CreaditNAme);

-- One row per client and target operator of a share or move run.
CREATE TABLE KHOPChange (
    KHOPChangeNo citext PRIMARY KEY,
    ChangeDate   timestamp(3),
    ClientNo     citext REFERENCES JBClient (ClientNo),
    OldOpName    citext COLLATE "zh-x-icu",
    NewOpName    citext COLLATE "zh-x-icu",
    Reasons      citext COLLATE "zh-x-icu",
    ChangeType   citext COLLATE "zh-x-icu"
);
CREATE INDEX KHOPChange_ClientNo ON KHOPChange (ClientNo);

-- The records a client's relations keep, each under its own key (the
-- organisation code and a 6-digit serial) and its client. A contact person
-- other records name stays while they name it.
CREATE TABLE KHContactMan (
    LinkManNo   citext PRIMARY KEY,
    ClientNo    citext NOT NULL REFERENCES JBClient (ClientNo),
    LinkManCode citext COLLATE "zh-x-icu" NOT NULL,
    LinkManName citext COLLATE "zh-x-icu" NOT NULL,
    Department  citext COLLATE "zh-x-icu",
    Sex         citext COLLATE "zh-x-icu",
    Duty        citext COLLATE "zh-x-icu",
    BirthDate   timestamp(3),
    TelePhone   citext COLLATE "zh-x-icu",
    MobilPhone  citext COLLATE "zh-x-icu",
    Email       citext COLLATE "zh-x-icu",
    QQ          citext COLLATE "zh-x-icu",
    MSN         citext COLLATE "zh-x-icu",
    Address     citext COLLATE "zh-x-icu",
    Memo        citext COLLATE "zh-x-icu",
    MainFlag    smallint DEFAULT 0,
    CONSTRAINT khcontactman_code_key UNIQUE (ClientNo, LinkManCode)
);

CREATE TABLE KHContact (
    ContactNo   citext PRIMARY KEY,
    ClientNo    citext NOT NULL REFERENCES JBClient (ClientNo),
    ContactDate timestamp(3),
    CMeansNo    citext REFERENCES KHContactMeans (CMeansNo),
    CKindNo     citext REFERENCES KHContactKind (CKindNo),
    Content     citext COLLATE "zh-x-icu",
    BackMsg     citext COLLATE "zh-x-icu",
    NextDdate   timestamp(3),
    LinkManNo   citext REFERENCES KHContactMan (LinkManNo)
);
CREATE INDEX KHContact_ClientNo ON KHContact (ClientNo);

CREATE TABLE KHSaleChance (
    SaleChanceNo  citext PRIMARY KEY,
    ClientNo      citext NOT NULL REFERENCES JBClient (ClientNo),
    Theme         citext COLLATE "zh-x-icu" NOT NULL,
    CreateDate    timestamp(3),
    PreDate       timestamp(3),
    PreAmount     numeric(18,4) DEFAULT 0,
    DiffAmount    numeric(18,4) DEFAULT 0,
    FinishFlag    smallint DEFAULT 0,
    Description   citext COLLATE "zh-x-icu",
    ChanceLevelNo citext REFERENCES KHBChanceLevel (ChanceLevelNo),
    UserNo        citext,
    LinkManNo     citext REFERENCES KHContactMan (LinkManNo)
);
CREATE INDEX KHSaleChance_ClientNo ON KHSaleChance (ClientNo);

-- The goods of a sale chance, each goods once.
CREATE TABLE KHSaleChanceDetail (
    SaleChanceNo citext NOT NULL REFERENCES KHSaleChance (SaleChanceNo),
    GoodsNo      citext NOT NULL REFERENCES JBGoods (GoodsNo),
    CPrice       numeric(18,6) DEFAULT 0,
    Quantity     numeric(18,4) DEFAULT 0,
    CAmount      numeric(18,4) DEFAULT 0,
    WePrice      numeric(18,6) DEFAULT 0,
    WeAmount     numeric(18,4) DEFAULT 0,
    ClientPrice  numeric(18,6) DEFAULT 0,
    ClientAmount numeric(18,4) DEFAULT 0,
    DiffAmount   numeric(18,4) DEFAULT 0,
    Memo         citext COLLATE "zh-x-icu",
    PRIMARY KEY (SaleChanceNo, GoodsNo)
);
CREATE INDEX KHSaleChanceDetail_GoodsNo ON KHSaleChanceDetail (GoodsNo);

CREATE TABLE KHServer (
    KHSeverNo     citext PRIMARY KEY,
    ClientNo      citext NOT NULL REFERENCES JBClient (ClientNo),
    ServerDate    timestamp(3),
    ServerDays    integer DEFAULT 0,
    ContactPhone  citext COLLATE "zh-x-icu",
    MobilePohne   citext COLLATE "zh-x-icu",
    ServerContent citext COLLATE "zh-x-icu",
    Method        citext COLLATE "zh-x-icu",
    UserNo        citext,
    LinkManNo     citext REFERENCES KHContactMan (LinkManNo)
);
CREATE INDEX KHServer_ClientNo ON KHServer (ClientNo);

CREATE TABLE KHInterview (
    InteviewNo       citext PRIMARY KEY,
    ClientNo         citext NOT NULL REFERENCES JBClient (ClientNo),
    InterviewDate    timestamp(3),
    InterViewTime    citext COLLATE "zh-x-icu",
    InterviewContent citext COLLATE "zh-x-icu",
    BackMSG          citext COLLATE "zh-x-icu",
    UserNo           citext,
    LinkManNo        citext REFERENCES KHContactMan (LinkManNo),
    InteviewTypeNo   citext REFERENCES KHBInterviewType (InteviewTypeNo)
);
CREATE INDEX KHInterview_ClientNo ON KHInterview (ClientNo);

CREATE TABLE KHCompact (
    CompactNo      citext PRIMARY KEY,
    ClientNo       citext NOT NULL REFERENCES JBClient (ClientNo),
    EndorseDate    timestamp(3),
    ExcueDate      timestamp(3),
    EndDate        timestamp(3),
    CompactName    citext COLLATE "zh-x-icu",
    CompactContent citext COLLATE "zh-x-icu",
    UserNo         citext,
    LinkManNo      citext REFERENCES KHContactMan (LinkManNo)
);
CREATE INDEX KHCompact_ClientNo ON KHCompact (ClientNo);

CREATE TABLE KHStop (
    StopNo   citext PRIMARY KEY,
    ClientNo citext NOT NULL REFERENCES JBClient (ClientNo),
    StopDate timestamp(3),
    Reasons  citext COLLATE "zh-x-icu"
);
CREATE INDEX KHStop_ClientNo ON KHStop (ClientNo);
