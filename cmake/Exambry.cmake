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
endfunction()

# One GoogleTest executable per library: every .cpp in tests/<folder>/. WIDGET_MAIN for widget tests,
# whose main() makes a QApplication first.
function(exambry_test name)
    cmake_parse_arguments(ARG "WIDGET_MAIN" "" "LINKS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    if(NOT sources)
        return()
    endif()
    add_executable(${name} ${sources})
    target_link_libraries(${name} PRIVATE ${ARG_LINKS} exambry_test_support GTest::gtest GTest::gmock)
    if(ARG_WIDGET_MAIN)
        target_link_libraries(${name} PRIVATE exambry_test_widget_main)
    else()
        target_link_libraries(${name} PRIVATE exambry_test_main)
    endif()
    gtest_discover_tests(${name}
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
        DISCOVERY_TIMEOUT 60)
endfunction()
