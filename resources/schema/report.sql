-- Report work database ("TemplateReport.mdb"): the rows a report reads, written just before it
-- runs. field2 holds at most 50 characters (longer keywords are cut by the writer).
CREATE TABLE DATA (
    field1 VARCHAR(255) COLLATE NOCASE,
    field2 VARCHAR(50) COLLATE NOCASE,
    field3 VARCHAR(255) COLLATE NOCASE,
    field4 VARCHAR(255) COLLATE NOCASE,
    field5 VARCHAR(255) COLLATE NOCASE,
    field6 VARCHAR(255) COLLATE NOCASE,
    field7 VARCHAR(255) COLLATE NOCASE,
    field8 VARCHAR(255) COLLATE NOCASE,
    field9 VARCHAR(255) COLLATE NOCASE,
    field10 VARCHAR(255) COLLATE NOCASE,
    field11 VARCHAR(255) COLLATE NOCASE,
    field12 VARCHAR(255) COLLATE NOCASE
);
