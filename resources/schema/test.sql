-- Test ("TemplateTest.MDB"): every test file is a copy of a file built from this script. Text
-- columns compare without regard to case; DATETIME columns hold ISO-8601 text; booleans are 0 or 1.

-- The test's entries in test order, questions and instructions; a matching question has one row
-- per pair (match_index 1..n). ques_pos and ques_ans hold 26 nine-digit fields, version A first.
CREATE TABLE QUESTIONS (
    test_ques_no INTEGER,
    ques_type INTEGER,
    bank_index INTEGER,
    obj_index INTEGER,
    ques_index INTEGER,
    match_index SMALLINT,
    penalty REAL,
    points REAL,
    scrambledAnswer TEXT COLLATE NOCASE,
    score_mode INTEGER,
    notoddmatchingques BOOLEAN NOT NULL DEFAULT 0,
    correct_ans VARCHAR(50) COLLATE NOCASE,
    ques_name VARCHAR(50) COLLATE NOCASE,
    ib_name_import VARCHAR(50) COLLATE NOCASE,
    obj_name VARCHAR(50) COLLATE NOCASE,
    date_modified VARCHAR(20) COLLATE NOCASE,
    difficulty INTEGER,
    discrimination INTEGER,
    last_pbc REAL,
    all_pbc REAL,
    keyword1 VARCHAR(50) COLLATE NOCASE,
    keyword2 VARCHAR(50) COLLATE NOCASE,
    keyword3 VARCHAR(50) COLLATE NOCASE,
    keyword4 VARCHAR(50) COLLATE NOCASE,
    keyword5 VARCHAR(50) COLLATE NOCASE,
    keyword6 VARCHAR(50) COLLATE NOCASE,
    keyword7 VARCHAR(50) COLLATE NOCASE,
    keyword8 VARCHAR(50) COLLATE NOCASE,
    ques_pos VARCHAR(234) COLLATE NOCASE,
    ques_ans VARCHAR(234) COLLATE NOCASE
);
CREATE INDEX QUESTIONS_entry ON QUESTIONS (test_ques_no, match_index);
CREATE INDEX QUESTIONS_question ON QUESTIONS (bank_index, obj_index, ques_index);

-- The test's information: one row.
CREATE TABLE INFO (
    test_name VARCHAR(50) COLLATE NOCASE,
    test_desc VARCHAR(255) COLLATE NOCASE,
    num_ques INTEGER,
    primary_userid INTEGER,
    secondary_userid INTEGER,
    secondary2_userid INTEGER,
    secondary3_userid INTEGER,
    secondary4_userid INTEGER,
    secondary5_userid INTEGER,
    same_font BOOLEAN NOT NULL DEFAULT 0,
    font_type VARCHAR(50) COLLATE NOCASE,
    font_size VARCHAR(2) COLLATE NOCASE,
    last_userid INTEGER,
    primary_loginName VARCHAR(50) COLLATE NOCASE,
    date_created DATETIME,
    date_modified DATETIME,
    date_accessed DATETIME,
    date_printed DATETIME,
    signature VARCHAR(50) COLLATE NOCASE,
    test_signature VARCHAR(50) COLLATE NOCASE,
    num_versions INTEGER,
    ques_scrambled BOOLEAN NOT NULL DEFAULT 0,
    ans_scrambled BOOLEAN NOT NULL DEFAULT 0,
    DateTimePostback DATETIME
);
INSERT INTO INFO (num_ques, primary_userid, secondary_userid, secondary2_userid, secondary3_userid,
                  secondary4_userid, secondary5_userid, last_userid, num_versions)
VALUES (0, 0, -1, -1, -1, -1, -1, 0, 0);

-- Header, footer, and the backup and restore stamps: one row. csPassword holds the salted hash of
-- a backup's protection password, or nothing.
CREATE TABLE MISC (
    csHeader VARCHAR(40) COLLATE NOCASE,
    csFooter VARCHAR(40) COLLATE NOCASE,
    csPassword VARCHAR(128) COLLATE NOCASE,
    csDateLastDuplicated DATETIME,
    csDateLastAdded DATETIME,
    uReserved1 INTEGER,
    csReserved1 VARCHAR(20) COLLATE NOCASE
);
INSERT INTO MISC (uReserved1) VALUES (0);

-- One row per scored entry (per pair of a matching question): the keys that the program writes
-- and the figures that the scoring program fills in.
CREATE TABLE POSTBACK (
    test_ques_no INTEGER,
    bank_index INTEGER,
    obj_index INTEGER,
    ques_index INTEGER,
    match_index SMALLINT,
    num_stds INTEGER,
    stdcorrect INTEGER,
    freqU27 INTEGER,
    freqL27 INTEGER,
    freq27Range INTEGER,
    sumscore2 DOUBLE,
    scorecorr DOUBLE,
    scorewrong DOUBLE,
    freqA INTEGER,
    freqB INTEGER,
    freqC INTEGER,
    freqD INTEGER,
    freqE INTEGER,
    freqF INTEGER,
    freqG INTEGER,
    freqH INTEGER,
    freqI INTEGER,
    freqJ INTEGER,
    freqK INTEGER,
    freqL INTEGER,
    freqM INTEGER,
    freqN INTEGER,
    freqO INTEGER,
    freqP INTEGER,
    freqQ INTEGER,
    freqR INTEGER,
    freqS INTEGER,
    freqT INTEGER,
    freqU INTEGER,
    freqV INTEGER,
    freqW INTEGER,
    freqX INTEGER,
    freqY INTEGER,
    freqZ INTEGER
);
CREATE INDEX POSTBACK_entry ON POSTBACK (test_ques_no, match_index);
