# Composing every version of a large test whose questions come from two item-bank files, through
# the document renderer on a data folder made through the data system.
exambry_bench(render_versions exambry_system exambry_test_datafolder exambry_richtext_rtf exambry_database)
