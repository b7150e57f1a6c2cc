-- Online test ("TemplateTestOL.MDB", ".TOL" files): a test that carries its questions' texts;
-- this script with test_info.sql, test_postback.sql and test_contents.sql.
-- Text columns compare without regard to case; DATETIME columns hold ISO-8601 text; booleans are
-- 0 or 1.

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
    ques_ans VARCHAR(234) COLLATE NOCASE,
    ques_contents TEXT COLLATE NOCASE,
    ques_explain TEXT COLLATE NOCASE,
    ques_reference TEXT COLLATE NOCASE
);
CREATE INDEX QUESTIONS_entry ON QUESTIONS (test_ques_no, match_index);
CREATE INDEX QUESTIONS_question ON QUESTIONS (bank_index, obj_index, ques_index);
