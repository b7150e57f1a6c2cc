# Importing a DOS text item bank of 2000 questions into a new item bank of a data folder made
# through the data system.
exambry_bench(dos_import exambry_interchange exambry_test_datafolder exambry_database)
