# Generating the versions of a test through the test question list, on a data folder made through
# the data system.
exambry_bench(generate_versions exambry_shell exambry_test_datafolder exambry_database Qt6::Widgets)
