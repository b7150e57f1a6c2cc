-- Administration database ("ADMIN.mdb"): the user accounts and their login state. Text columns
-- compare without regard to case; DATETIME columns hold ISO-8601 text.

-- One row per account; userid 0 is the Administrator.
CREATE TABLE ADMIN (
    userid INTEGER,
    name VARCHAR(50) COLLATE NOCASE,
    password VARCHAR(128) COLLATE NOCASE,
    testfilePath VARCHAR(255) COLLATE NOCASE,
    userpath VARCHAR(255) COLLATE NOCASE,
    last_login_date DATETIME,
    csDateTimeLogin VARCHAR(20) COLLATE NOCASE,
    csDateTimeLogout VARCHAR(20) COLLATE NOCASE,
    csSignatureLogin VARCHAR(50) COLLATE NOCASE
);
CREATE UNIQUE INDEX ADMIN_userid ON ADMIN (userid);
-- The Administrator; the data-folder tool gives the account its password and folder.
INSERT INTO ADMIN (userid, name) VALUES (0, 'Administrator');

-- The highest user id handed out.
CREATE TABLE MAXID (
    lastMaxID INTEGER
);
INSERT INTO MAXID (lastMaxID) VALUES (0);
