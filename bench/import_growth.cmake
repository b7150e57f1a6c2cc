# Reading Talent Bridge files and RTF test documents, and exporting a page of many clips as HTML, at
# 1000 to 8000 items.
exambry_bench(import_growth exambry_interchange exambry_test_support)
