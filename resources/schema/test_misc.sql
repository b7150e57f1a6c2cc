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
