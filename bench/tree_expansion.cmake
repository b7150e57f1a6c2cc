# The item-bank tree on a data folder made through the data system, and one question composed for
# the quick preview as the preview pane does it.
exambry_bench(tree_expansion exambry_shell exambry_test_datafolder exambry_richtext exambry_richtext_rtf
    exambry_database Qt6::Widgets)
