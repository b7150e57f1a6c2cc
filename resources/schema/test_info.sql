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
