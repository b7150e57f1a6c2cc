# File > Print of every version of a generated test with its key, to a PDF file, on a data folder
# made through the data system.
exambry_bench(print_test exambry_shell exambry_test_datafolder exambry_database Qt6::Widgets Qt6::PrintSupport)
