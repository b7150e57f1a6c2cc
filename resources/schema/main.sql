-- Main database ("MAIN.mdb"): the item banks of all users, the shared instructions, the attribute
-- and system keyword categories and the default level settings. Text columns compare without
-- regard to case; DATETIME columns hold ISO-8601 text; booleans are 0 or 1.

-- One row per item bank of any user.
CREATE TABLE MAIN (
    bank_name VARCHAR(50) COLLATE NOCASE,
    bank_path VARCHAR(255) COLLATE NOCASE,
    bank_index INTEGER,
    bank_desc VARCHAR(255) COLLATE NOCASE,
    bank_basename VARCHAR(255) COLLATE NOCASE,
    bank_num_ques INTEGER,
    bank_num_objs INTEGER,
    primary_userid INTEGER,
    primary_loginName VARCHAR(50) COLLATE NOCASE,
    secondary_userid INTEGER,
    secondary2_userid INTEGER,
    secondary3_userid INTEGER,
    secondary4_userid INTEGER,
    secondary5_userid INTEGER,
    public_use BOOLEAN NOT NULL DEFAULT 0,
    created_date DATETIME,
    attrib_1 INTEGER,
    attrib_2 INTEGER,
    attrib_3 INTEGER,
    attrib_4 INTEGER,
    attrib_5 INTEGER,
    attrib_6 INTEGER,
    attrib_7 INTEGER,
    attrib_8 INTEGER,
    uReserved INTEGER,
    last_accessed_date DATETIME,
    last_modified_date DATETIME,
    csDateLastDuplicated VARCHAR(20) COLLATE NOCASE,
    csDateLastAdded VARCHAR(20) COLLATE NOCASE,
    uMaskMode INTEGER
);
CREATE UNIQUE INDEX MAIN_bank_index ON MAIN (bank_index);

-- The largest bank index handed out.
CREATE TABLE MAXID (
    lastMaxID INTEGER
);
INSERT INTO MAXID (lastMaxID) VALUES (0);

-- The shared instructions.
CREATE TABLE INSTRUCTION (
    instruct_name VARCHAR(50) COLLATE NOCASE,
    instruct_contents TEXT COLLATE NOCASE,
    instruct_index INTEGER,
    primary_userid INTEGER,
    secondary_userid INTEGER,
    secondary2_userid INTEGER,
    secondary3_userid INTEGER,
    secondary4_userid INTEGER,
    secondary5_userid INTEGER,
    public_use BOOLEAN NOT NULL DEFAULT 0,
    date_used DATETIME,
    uMaskMode INTEGER,
    csReserved VARCHAR(20) COLLATE NOCASE,
    uReserved1 INTEGER,
    uReserved2 INTEGER
);
CREATE UNIQUE INDEX INSTRUCTION_instruct_index ON INSTRUCTION (instruct_index);

-- The attribute categories 1 to 8 of item banks, each with its "<None>" value, and their labels.
CREATE TABLE ATTRIB1 (
    "index" INTEGER,
    data1 VARCHAR(50) COLLATE NOCASE,
    primary_userid INTEGER DEFAULT 0
);
CREATE UNIQUE INDEX ATTRIB1_index ON ATTRIB1 ("index");
INSERT INTO ATTRIB1 ("index", data1, primary_userid) VALUES (0, '<None>', 0);

CREATE TABLE ATTRIB2 (
    "index" INTEGER,
    data2 VARCHAR(50) COLLATE NOCASE,
    primary_userid INTEGER DEFAULT 0
);
CREATE UNIQUE INDEX ATTRIB2_index ON ATTRIB2 ("index");
INSERT INTO ATTRIB2 ("index", data2, primary_userid) VALUES (0, '<None>', 0);

CREATE TABLE ATTRIB3 (
    "index" INTEGER,
    data3 VARCHAR(50) COLLATE NOCASE,
    primary_userid INTEGER DEFAULT 0
);
CREATE UNIQUE INDEX ATTRIB3_index ON ATTRIB3 ("index");
INSERT INTO ATTRIB3 ("index", data3, primary_userid) VALUES (0, '<None>', 0);

CREATE TABLE ATTRIB4 (
    "index" INTEGER,
    data4 VARCHAR(50) COLLATE NOCASE,
    primary_userid INTEGER DEFAULT 0
);
CREATE UNIQUE INDEX ATTRIB4_index ON ATTRIB4 ("index");
INSERT INTO ATTRIB4 ("index", data4, primary_userid) VALUES (0, '<None>', 0);

CREATE TABLE ATTRIB5 (
    "index" INTEGER,
    data5 VARCHAR(50) COLLATE NOCASE,
    primary_userid INTEGER DEFAULT 0
);
CREATE UNIQUE INDEX ATTRIB5_index ON ATTRIB5 ("index");
INSERT INTO ATTRIB5 ("index", data5, primary_userid) VALUES (0, '<None>', 0);

CREATE TABLE ATTRIB6 (
    "index" INTEGER,
    data6 VARCHAR(50) COLLATE NOCASE,
    primary_userid INTEGER DEFAULT 0
);
CREATE UNIQUE INDEX ATTRIB6_index ON ATTRIB6 ("index");
INSERT INTO ATTRIB6 ("index", data6, primary_userid) VALUES (0, '<None>', 0);

CREATE TABLE ATTRIB7 (
    "index" INTEGER,
    data7 VARCHAR(50) COLLATE NOCASE,
    primary_userid INTEGER DEFAULT 0
);
CREATE UNIQUE INDEX ATTRIB7_index ON ATTRIB7 ("index");
INSERT INTO ATTRIB7 ("index", data7, primary_userid) VALUES (0, '<None>', 0);

CREATE TABLE ATTRIB8 (
    "index" INTEGER,
    data8 VARCHAR(50) COLLATE NOCASE,
    primary_userid INTEGER DEFAULT 0
);
CREATE UNIQUE INDEX ATTRIB8_index ON ATTRIB8 ("index");
INSERT INTO ATTRIB8 ("index", data8, primary_userid) VALUES (0, '<None>', 0);

CREATE TABLE ATTRLABEL (
    attrib_label VARCHAR(50) COLLATE NOCASE
);
INSERT INTO ATTRLABEL (attrib_label) VALUES
    ('State'),
    ('Subject'),
    ('Grade'),
    ('Book Title'),
    ('Author'),
    ('Attribute 6'),
    ('Attribute 7'),
    ('Attribute 8');

-- The system keyword categories 1 to 8, each with its "<None>" entry, and their labels.
CREATE TABLE SYSKEYW1 (
    "index" INTEGER,
    data1 VARCHAR(50) COLLATE NOCASE,
    primary_userid INTEGER DEFAULT 0
);
CREATE UNIQUE INDEX SYSKEYW1_index ON SYSKEYW1 ("index");
INSERT INTO SYSKEYW1 ("index", data1, primary_userid) VALUES (0, '<None>', 0);

CREATE TABLE SYSKEYW2 (
    "index" INTEGER,
    data2 VARCHAR(50) COLLATE NOCASE,
    primary_userid INTEGER DEFAULT 0
);
CREATE UNIQUE INDEX SYSKEYW2_index ON SYSKEYW2 ("index");
INSERT INTO SYSKEYW2 ("index", data2, primary_userid) VALUES (0, '<None>', 0);

CREATE TABLE SYSKEYW3 (
    "index" INTEGER,
    data3 VARCHAR(50) COLLATE NOCASE,
    primary_userid INTEGER DEFAULT 0
);
CREATE UNIQUE INDEX SYSKEYW3_index ON SYSKEYW3 ("index");
INSERT INTO SYSKEYW3 ("index", data3, primary_userid) VALUES (0, '<None>', 0);

CREATE TABLE SYSKEYW4 (
    "index" INTEGER,
    data4 VARCHAR(50) COLLATE NOCASE,
    primary_userid INTEGER DEFAULT 0
);
CREATE UNIQUE INDEX SYSKEYW4_index ON SYSKEYW4 ("index");
INSERT INTO SYSKEYW4 ("index", data4, primary_userid) VALUES (0, '<None>', 0);

CREATE TABLE SYSKEYW5 (
    "index" INTEGER,
    data5 VARCHAR(50) COLLATE NOCASE,
    primary_userid INTEGER DEFAULT 0
);
CREATE UNIQUE INDEX SYSKEYW5_index ON SYSKEYW5 ("index");
INSERT INTO SYSKEYW5 ("index", data5, primary_userid) VALUES (0, '<None>', 0);

CREATE TABLE SYSKEYW6 (
    "index" INTEGER,
    data6 VARCHAR(50) COLLATE NOCASE,
    primary_userid INTEGER DEFAULT 0
);
CREATE UNIQUE INDEX SYSKEYW6_index ON SYSKEYW6 ("index");
INSERT INTO SYSKEYW6 ("index", data6, primary_userid) VALUES (0, '<None>', 0);

CREATE TABLE SYSKEYW7 (
    "index" INTEGER,
    data7 VARCHAR(50) COLLATE NOCASE,
    primary_userid INTEGER DEFAULT 0
);
CREATE UNIQUE INDEX SYSKEYW7_index ON SYSKEYW7 ("index");
INSERT INTO SYSKEYW7 ("index", data7, primary_userid) VALUES (0, '<None>', 0);

CREATE TABLE SYSKEYW8 (
    "index" INTEGER,
    data8 VARCHAR(50) COLLATE NOCASE,
    primary_userid INTEGER DEFAULT 0
);
CREATE UNIQUE INDEX SYSKEYW8_index ON SYSKEYW8 ("index");
INSERT INTO SYSKEYW8 ("index", data8, primary_userid) VALUES (0, '<None>', 0);

CREATE TABLE SYSKEYWLABEL (
    key_label VARCHAR(50) COLLATE NOCASE
);
INSERT INTO SYSKEYWLABEL (key_label) VALUES
    ('Keyword 1'),
    ('Keyword 2'),
    ('Keyword 3'),
    ('Keyword 4'),
    ('Keyword 5'),
    ('Keyword 6'),
    ('Keyword 7'),
    ('Keyword 8');

-- The system defaults of the level settings.
-- Difficulty and discrimination bounds, one row per question type 1 to 5 in this order:
-- difficulty_L is the percent correct from which a question is easy, difficulty_H the one below
-- which it is difficult; discrimination_L and discrimination_H bound the discrimination levels.
CREATE TABLE DIFFDISCRIM (
    ques_type INTEGER,
    difficulty_L REAL,
    difficulty_H REAL,
    discrimination_L REAL,
    discrimination_H REAL
);
INSERT INTO DIFFDISCRIM (ques_type, difficulty_L, difficulty_H, discrimination_L, discrimination_H) VALUES
    (1, 80, 65, 10, 20),
    (2, 75, 50, 15, 30),
    (3, 75, 50, 15, 30),
    (4, 80, 65, 10, 20),
    (5, 80, 65, 10, 20);

CREATE TABLE DIFFDISCRIMLABEL (
    difficulty_1 VARCHAR(50) COLLATE NOCASE,
    difficulty_2 VARCHAR(50) COLLATE NOCASE,
    difficulty_3 VARCHAR(50) COLLATE NOCASE,
    discrimination_1 VARCHAR(50) COLLATE NOCASE,
    discrimination_2 VARCHAR(50) COLLATE NOCASE,
    discrimination_3 VARCHAR(50) COLLATE NOCASE
);
INSERT INTO DIFFDISCRIMLABEL VALUES ('Easy', 'Medium', 'Difficult', 'Low', 'Medium', 'High');
