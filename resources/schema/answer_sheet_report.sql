-- Answer-sheet report database ("ASRPT.mdb"): the number of questions of the answer sheet, in
-- the first row.
CREATE TABLE NUMQUESTION (
    numques INTEGER
);
INSERT INTO NUMQUESTION (numques) VALUES (0);
