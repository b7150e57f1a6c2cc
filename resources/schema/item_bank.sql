-- Item bank ("TemplateItemBank.MDB"): every item-bank file is a copy of a file built from this
-- script. Text columns compare without regard to case; DATETIME columns hold ISO-8601 text;
-- booleans are 0 or 1.

-- The item bank's own information: one row.
CREATE TABLE IBINFO (
    bank_name VARCHAR(50) COLLATE NOCASE,
    bank_path VARCHAR(255) COLLATE NOCASE,
    bank_index INTEGER,
    bank_desc VARCHAR(255) COLLATE NOCASE,
    bank_basename VARCHAR(255) COLLATE NOCASE,
    bank_num_ques INTEGER,
    bank_num_objs INTEGER,
    primary_userid INTEGER,
    primary_loginName VARCHAR(50) COLLATE NOCASE,
    passwordprotected VARCHAR(128) COLLATE NOCASE,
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
INSERT INTO IBINFO (bank_index, bank_num_ques, bank_num_objs, primary_userid, secondary_userid,
                    secondary2_userid, secondary3_userid, secondary4_userid, secondary5_userid, public_use,
                    attrib_1, attrib_2, attrib_3, attrib_4, attrib_5, attrib_6, attrib_7, attrib_8,
                    uReserved, uMaskMode)
VALUES (0, 0, 0, 0, -1, -1, -1, -1, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 6, 0);

-- Counters of the item bank: one row. The last objective id handed out (0: none yet).
CREATE TABLE MISC (
    nIndexLastForObjective INTEGER,
    csHeader VARCHAR(40) COLLATE NOCASE,
    csFooter VARCHAR(40) COLLATE NOCASE
);
INSERT INTO MISC (nIndexLastForObjective) VALUES (0);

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

-- The item bank's keyword categories 1 to 8, each with its "<None>" entry, and their labels.
CREATE TABLE KEYW1 (
    data1 VARCHAR(50) COLLATE NOCASE,
    "index" INTEGER,
    primary_userid INTEGER DEFAULT 0
);
CREATE UNIQUE INDEX KEYW1_index ON KEYW1 ("index");
INSERT INTO KEYW1 ("index", data1, primary_userid) VALUES (0, '<None>', 0);

CREATE TABLE KEYW2 (
    data2 VARCHAR(50) COLLATE NOCASE,
    "index" INTEGER,
    primary_userid INTEGER DEFAULT 0
);
CREATE UNIQUE INDEX KEYW2_index ON KEYW2 ("index");
INSERT INTO KEYW2 ("index", data2, primary_userid) VALUES (0, '<None>', 0);

CREATE TABLE KEYW3 (
    data3 VARCHAR(50) COLLATE NOCASE,
    "index" INTEGER,
    primary_userid INTEGER DEFAULT 0
);
CREATE UNIQUE INDEX KEYW3_index ON KEYW3 ("index");
INSERT INTO KEYW3 ("index", data3, primary_userid) VALUES (0, '<None>', 0);

CREATE TABLE KEYW4 (
    data4 VARCHAR(50) COLLATE NOCASE,
    "index" INTEGER,
    primary_userid INTEGER DEFAULT 0
);
CREATE UNIQUE INDEX KEYW4_index ON KEYW4 ("index");
INSERT INTO KEYW4 ("index", data4, primary_userid) VALUES (0, '<None>', 0);

CREATE TABLE KEYW5 (
    data5 VARCHAR(50) COLLATE NOCASE,
    "index" INTEGER,
    primary_userid INTEGER DEFAULT 0
);
CREATE UNIQUE INDEX KEYW5_index ON KEYW5 ("index");
INSERT INTO KEYW5 ("index", data5, primary_userid) VALUES (0, '<None>', 0);

CREATE TABLE KEYW6 (
    data6 VARCHAR(50) COLLATE NOCASE,
    "index" INTEGER,
    primary_userid INTEGER DEFAULT 0
);
CREATE UNIQUE INDEX KEYW6_index ON KEYW6 ("index");
INSERT INTO KEYW6 ("index", data6, primary_userid) VALUES (0, '<None>', 0);

CREATE TABLE KEYW7 (
    data7 VARCHAR(50) COLLATE NOCASE,
    "index" INTEGER,
    primary_userid INTEGER DEFAULT 0
);
CREATE UNIQUE INDEX KEYW7_index ON KEYW7 ("index");
INSERT INTO KEYW7 ("index", data7, primary_userid) VALUES (0, '<None>', 0);

CREATE TABLE KEYW8 (
    data8 VARCHAR(50) COLLATE NOCASE,
    "index" INTEGER,
    primary_userid INTEGER DEFAULT 0
);
CREATE UNIQUE INDEX KEYW8_index ON KEYW8 ("index");
INSERT INTO KEYW8 ("index", data8, primary_userid) VALUES (0, '<None>', 0);

CREATE TABLE KEYWLABEL (
    key_label VARCHAR(50) COLLATE NOCASE
);
INSERT INTO KEYWLABEL (key_label) VALUES
    ('Keyword 1'),
    ('Keyword 2'),
    ('Keyword 3'),
    ('Keyword 4'),
    ('Keyword 5'),
    ('Keyword 6'),
    ('Keyword 7'),
    ('Keyword 8');

-- Objectives, one row each.
CREATE TABLE OBJECTIVE (
    obj_name VARCHAR(50) COLLATE NOCASE,
    obj_desc VARCHAR(255) COLLATE NOCASE,
    obj_index INTEGER,
    num_ques INTEGER,
    mastery INTEGER,
    date_created DATETIME,
    nIndexLastForQuestion INTEGER
);
CREATE UNIQUE INDEX OBJECTIVE_obj_index ON OBJECTIVE (obj_index);

-- The header of every question.
CREATE TABLE QUESTIONLINK (
    obj_index INTEGER,
    ques_index INTEGER,
    ques_name VARCHAR(50) COLLATE NOCASE,
    ques_type INTEGER,
    ques_lock BOOLEAN NOT NULL DEFAULT 0,
    date_created DATETIME,
    date_modified DATETIME,
    date_accessed DATETIME,
    keyword1 INTEGER,
    keyword2 INTEGER,
    keyword3 INTEGER,
    keyword4 INTEGER,
    keyword5 INTEGER,
    keyword6 INTEGER,
    keyword7 INTEGER,
    keyword8 INTEGER,
    extra_f1 INTEGER,
    extra_f2 INTEGER,
    extra_f3 INTEGER,
    extra_f4 INTEGER
);
CREATE UNIQUE INDEX QUESTIONLINK_question ON QUESTIONLINK (obj_index, ques_index);
CREATE INDEX QUESTIONLINK_name ON QUESTIONLINK (ques_name);

-- Item-analysis statistics: one row per question, one per row of a matching question.
CREATE TABLE COMMON (
    obj_index INTEGER,
    ques_index INTEGER,
    match_index INTEGER,
    reference TEXT COLLATE NOCASE,
    difficulty INTEGER,
    discrimination INTEGER,
    last_numStudent INTEGER,
    all_numStudent INTEGER,
    all_numStudent_DOS INTEGER,
    last_pbc REAL,
    all_pbc REAL,
    last_freqStudentCorrect INTEGER,
    all_freqStudentCorrect INTEGER,
    last_freqUpper27Correct INTEGER,
    all_freqUpper27Correct INTEGER,
    last_freqLower27Correct INTEGER,
    all_freqLower27Correct INTEGER,
    last_freq27Range INTEGER,
    all_freq27Range INTEGER,
    last_sum_score2_all DOUBLE,
    all_sum_score2_all DOUBLE,
    last_sum_score_correct DOUBLE,
    all_sum_score_correct DOUBLE,
    last_sum_score_wrong DOUBLE,
    all_sum_score_wrong DOUBLE
);
CREATE INDEX COMMON_question ON COMMON (obj_index, ques_index);

-- Answer-letter frequencies: one row per True-False or Multiple-Choice question (match_index 0),
-- one per row of a matching question.
CREATE TABLE RESPONSEFREQ (
    obj_index INTEGER,
    ques_index INTEGER,
    match_index SMALLINT,
    current_A INTEGER,
    current_B INTEGER,
    current_C INTEGER,
    current_D INTEGER,
    current_E INTEGER,
    current_F INTEGER,
    current_G INTEGER,
    current_H INTEGER,
    current_I INTEGER,
    current_J INTEGER,
    current_K INTEGER,
    current_L INTEGER,
    current_M INTEGER,
    current_N INTEGER,
    current_O INTEGER,
    current_P INTEGER,
    current_Q INTEGER,
    current_R INTEGER,
    current_S INTEGER,
    current_T INTEGER,
    current_U INTEGER,
    current_V INTEGER,
    current_W INTEGER,
    current_X INTEGER,
    current_Y INTEGER,
    current_Z INTEGER,
    overall_A INTEGER,
    overall_B INTEGER,
    overall_C INTEGER,
    overall_D INTEGER,
    overall_E INTEGER,
    overall_F INTEGER,
    overall_G INTEGER,
    overall_H INTEGER,
    overall_I INTEGER,
    overall_J INTEGER,
    overall_K INTEGER,
    overall_L INTEGER,
    overall_M INTEGER,
    overall_N INTEGER,
    overall_O INTEGER,
    overall_P INTEGER,
    overall_Q INTEGER,
    overall_R INTEGER,
    overall_S INTEGER,
    overall_T INTEGER,
    overall_U INTEGER,
    overall_V INTEGER,
    overall_W INTEGER,
    overall_X INTEGER,
    overall_Y INTEGER,
    overall_Z INTEGER
);
CREATE INDEX RESPONSEFREQ_question ON RESPONSEFREQ (obj_index, ques_index);

-- Essay/Problem questions.
CREATE TABLE ESSAY (
    obj_index INTEGER,
    ques_index INTEGER,
    ques_name VARCHAR(50) COLLATE NOCASE,
    question TEXT COLLATE NOCASE,
    explain TEXT COLLATE NOCASE,
    points REAL,
    penalty REAL,
    score_mode INTEGER
);
CREATE UNIQUE INDEX ESSAY_question ON ESSAY (obj_index, ques_index);
CREATE INDEX ESSAY_name ON ESSAY (ques_name);

-- Fill-In questions.
CREATE TABLE FILLIN (
    obj_index INTEGER,
    ques_index INTEGER,
    ques_name VARCHAR(50) COLLATE NOCASE,
    question TEXT COLLATE NOCASE,
    explain TEXT COLLATE NOCASE,
    points REAL,
    penalty REAL,
    score_mode INTEGER
);
CREATE UNIQUE INDEX FILLIN_question ON FILLIN (obj_index, ques_index);
CREATE INDEX FILLIN_name ON FILLIN (ques_name);

-- Matching questions: num_choice responses, num_ques stimuli.
CREATE TABLE MATCH (
    obj_index INTEGER,
    ques_index INTEGER,
    ques_name VARCHAR(50) COLLATE NOCASE,
    question TEXT COLLATE NOCASE,
    explain TEXT COLLATE NOCASE,
    num_choice INTEGER,
    num_ques INTEGER,
    points REAL,
    penalty REAL,
    score_mode INTEGER
);
CREATE UNIQUE INDEX MATCH_question ON MATCH (obj_index, ques_index);
CREATE INDEX MATCH_name ON MATCH (ques_name);

-- Multiple-Choice questions.
CREATE TABLE MCHOICE (
    obj_index INTEGER,
    ques_index INTEGER,
    ques_name VARCHAR(50) COLLATE NOCASE,
    question TEXT COLLATE NOCASE,
    explain TEXT COLLATE NOCASE,
    answer INTEGER,
    num_choice INTEGER,
    "option" INTEGER,
    user_scramble BOOLEAN NOT NULL DEFAULT 0,
    points REAL,
    penalty REAL,
    score_mode INTEGER
);
CREATE UNIQUE INDEX MCHOICE_question ON MCHOICE (obj_index, ques_index);
CREATE INDEX MCHOICE_name ON MCHOICE (ques_name);

-- True-False questions.
CREATE TABLE TRUEFALSE (
    obj_index INTEGER,
    ques_index INTEGER,
    ques_name VARCHAR(50) COLLATE NOCASE,
    question TEXT COLLATE NOCASE,
    explain TEXT COLLATE NOCASE,
    ans_true TEXT COLLATE NOCASE,
    ans_false TEXT COLLATE NOCASE,
    answer INTEGER,
    points REAL,
    penalty REAL,
    score_mode INTEGER
);
CREATE UNIQUE INDEX TRUEFALSE_question ON TRUEFALSE (obj_index, ques_index);
CREATE INDEX TRUEFALSE_name ON TRUEFALSE (ques_name);

-- Choice texts of Multiple-Choice (data_type 1) and Matching questions (1 responses, 2 stimuli).
CREATE TABLE EXTENDEDDATA (
    obj_index INTEGER,
    ques_index INTEGER,
    data_type SMALLINT,
    choice_A TEXT COLLATE NOCASE,
    choice_B TEXT COLLATE NOCASE,
    choice_C TEXT COLLATE NOCASE,
    choice_D TEXT COLLATE NOCASE,
    choice_E TEXT COLLATE NOCASE,
    choice_F TEXT COLLATE NOCASE,
    choice_G TEXT COLLATE NOCASE,
    choice_H TEXT COLLATE NOCASE,
    choice_I TEXT COLLATE NOCASE,
    choice_J TEXT COLLATE NOCASE,
    choice_K TEXT COLLATE NOCASE,
    choice_L TEXT COLLATE NOCASE,
    choice_M TEXT COLLATE NOCASE,
    choice_N TEXT COLLATE NOCASE,
    choice_O TEXT COLLATE NOCASE,
    choice_P TEXT COLLATE NOCASE,
    choice_Q TEXT COLLATE NOCASE,
    choice_R TEXT COLLATE NOCASE,
    choice_S TEXT COLLATE NOCASE,
    choice_T TEXT COLLATE NOCASE,
    choice_U TEXT COLLATE NOCASE,
    choice_V TEXT COLLATE NOCASE,
    choice_W TEXT COLLATE NOCASE,
    choice_X TEXT COLLATE NOCASE,
    choice_Y TEXT COLLATE NOCASE,
    choice_Z TEXT COLLATE NOCASE
);
CREATE INDEX EXTENDEDDATA_question ON EXTENDEDDATA (obj_index, ques_index);
