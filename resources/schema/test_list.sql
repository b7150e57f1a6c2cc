-- Test-list database ("TLIST.mdb"): every test of every user. Text columns compare without regard
-- to case; DATETIME columns hold ISO-8601 text.

CREATE TABLE TESTLIST (
    test_name VARCHAR(50) COLLATE NOCASE,
    test_basename VARCHAR(255) COLLATE NOCASE,
    test_path VARCHAR(255) COLLATE NOCASE,
    test_index INTEGER,
    test_desc VARCHAR(255) COLLATE NOCASE,
    num_ques INTEGER,
    primary_userid INTEGER,
    secondary_userid INTEGER,
    secondary2_userid INTEGER,
    secondary3_userid INTEGER,
    secondary4_userid INTEGER,
    secondary5_userid INTEGER,
    last_userid INTEGER,
    date_created DATETIME,
    date_modified DATETIME,
    date_accessed DATETIME,
    date_printed DATETIME,
    DateTimePostback DATETIME
);
CREATE UNIQUE INDEX test_index ON TESTLIST (test_index);
