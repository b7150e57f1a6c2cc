exambry_bench(richtext_control exambry_richtext exambry_test_rtf Qt6::Widgets)
# The composed test is the one the rich-text tests read: questions of every type whose stored texts
# carry pictures, sound and video.
target_sources(bench_richtext_control PRIVATE ${PROJECT_SOURCE_DIR}/tests/richtext/RichTextTestSupport.cpp)
target_include_directories(bench_richtext_control PRIVATE ${PROJECT_SOURCE_DIR}/tests/richtext)
