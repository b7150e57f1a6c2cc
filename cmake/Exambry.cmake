# Precompiled headers, one per tier: the standard and QtCore headers that most files include, the
# common widgets on top for the widget tiers, and GoogleTest for the tests. A header is compiled once
# by a small target of its own and reused by every target of its tier, which GCC accepts because they
# share the compile options and define nothing that these headers look at.
set(EXAMBRY_PCH_CORE
    <algorithm> <array> <cstdint> <functional> <map> <memory> <optional> <string> <utility> <vector>
    <QByteArray> <QDir> <QFile> <QFileInfo> <QHash> <QList> <QString> <QStringList>)
set(EXAMBRY_PCH_WIDGETS
    <QAction> <QApplication> <QCheckBox> <QComboBox> <QDialog> <QFormLayout> <QGridLayout> <QGroupBox>
    <QHBoxLayout> <QLabel> <QLineEdit> <QPushButton> <QRadioButton> <QVBoxLayout> <QWidget>)
set(EXAMBRY_PCH_TESTS <gtest/gtest.h> <QTemporaryDir>)
if(EXAMBRY_PCH)
    file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/exambry_pch.cpp CONTENT "// Makes a tier's precompiled header.\n")
    foreach(tier core widgets tests widget_tests)
        add_library(exambry_pch_${tier} OBJECT ${CMAKE_BINARY_DIR}/exambry_pch.cpp)
        set_target_properties(exambry_pch_${tier} PROPERTIES AUTOMOC OFF)
    endforeach()
    target_link_libraries(exambry_pch_core PRIVATE Qt6::Core)
    target_link_libraries(exambry_pch_widgets PRIVATE Qt6::Widgets)
    target_link_libraries(exambry_pch_tests PRIVATE Qt6::Core GTest::gtest)
    target_link_libraries(exambry_pch_widget_tests PRIVATE Qt6::Widgets GTest::gtest)
    target_precompile_headers(exambry_pch_core PRIVATE ${EXAMBRY_PCH_CORE})
    target_precompile_headers(exambry_pch_widgets PRIVATE ${EXAMBRY_PCH_CORE} ${EXAMBRY_PCH_WIDGETS})
    target_precompile_headers(exambry_pch_tests PRIVATE ${EXAMBRY_PCH_CORE} ${EXAMBRY_PCH_TESTS})
    target_precompile_headers(exambry_pch_widget_tests PRIVATE
        ${EXAMBRY_PCH_CORE} ${EXAMBRY_PCH_WIDGETS} ${EXAMBRY_PCH_TESTS})
endif()

# Gives a target the precompiled header of its tier: core, widgets, tests or widget_tests.
function(exambry_use_pch target tier)
    if(EXAMBRY_PCH)
        target_precompile_headers(${target} REUSE_FROM exambry_pch_${tier})
    endif()
endfunction()

# One static library per source folder; its sources are every .cpp/.h in that folder. LINKS are
# the libraries its headers expose to its users; PRIVATE_LINKS those only its sources use.
function(exambry_library name)
    cmake_parse_arguments(ARG "" "" "LINKS;PRIVATE_LINKS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS
        ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    if(NOT sources)
        # A folder whose code has not been written yet.
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
        target_link_libraries(${name} INTERFACE ${ARG_LINKS} ${ARG_PRIVATE_LINKS})
        return()
    endif()
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_LINKS} PRIVATE ${ARG_PRIVATE_LINKS})
    if("Qt6::Widgets" IN_LIST ARG_LINKS OR "Qt6::Widgets" IN_LIST ARG_PRIVATE_LINKS)
        exambry_use_pch(${name} widgets)
    else()
        exambry_use_pch(${name} core)
    endif()
endfunction()

option(EXAMBRY_TEST_PER_CASE "One CTest test for each GoogleTest case instead of a few per program" OFF)

# One GoogleTest executable per library: every .cpp in tests/<folder>/. WIDGET_MAIN for widget tests,
# whose main() makes a QApplication first. CTest runs a program's cases in SHARDS processes (1 unless
# told), GoogleTest's own sharding; each process lists its failed cases at its end. A process that
# runs past TIMEOUT seconds fails, so that a hang stops the run instead of stalling it.
function(exambry_test name)
    cmake_parse_arguments(ARG "WIDGET_MAIN" "SHARDS;TIMEOUT" "LINKS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    if(NOT sources)
        return()
    endif()
    add_executable(${name} ${sources})
    target_link_libraries(${name} PRIVATE ${ARG_LINKS} exambry_test_support GTest::gtest GTest::gmock)
    if(ARG_WIDGET_MAIN)
        target_link_libraries(${name} PRIVATE exambry_test_widget_main)
        exambry_use_pch(${name} widget_tests)
    else()
        target_link_libraries(${name} PRIVATE exambry_test_main)
        exambry_use_pch(${name} tests)
    endif()
    if(NOT ARG_SHARDS)
        set(ARG_SHARDS 1)
    endif()
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 900)
    endif()
    if(EXAMBRY_TEST_PER_CASE)
        gtest_discover_tests(${name}
            PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 120
            DISCOVERY_TIMEOUT 60)
        return()
    endif()
    math(EXPR last "${ARG_SHARDS} - 1")
    foreach(shard RANGE ${last})
        set(test ${name})
        if(ARG_SHARDS GREATER 1)
            set(test ${name}.${shard})
        endif()
        add_test(NAME ${test} COMMAND ${name})
        set_tests_properties(${test} PROPERTIES
            ENVIRONMENT "QT_QPA_PLATFORM=offscreen;GTEST_TOTAL_SHARDS=${ARG_SHARDS};GTEST_SHARD_INDEX=${shard}"
            TIMEOUT ${ARG_TIMEOUT})
    endforeach()
endfunction()
