# The roller's fuzz targets, roller_<name>.cpp, each with its inputs in corpus/roller_<name>/.
# In every build each target is also a plain program that replays its corpus as a unit test,
# so every input kept there (each crash found included) stays a regression test. With
# BRANNOCH_FUZZ (clang only) each also becomes a libFuzzer program, roller_<name>_fuzz, over a
# copy of Module1 built with the fuzzer's coverage and the sanitizers.
if(NOT BRANNOCH_BUILD_ROLLER)
    return()
endif()
set(ROLLER_FUZZ_TARGETS number risk roll)

foreach(name IN LISTS ROLLER_FUZZ_TARGETS)
    add_executable(roller_${name}_replay roller_${name}.cpp roller_replay.cpp)
    target_include_directories(roller_${name}_replay PRIVATE ${PROJECT_SOURCE_DIR}/tests/BrannochRoller)
    target_link_libraries(roller_${name}_replay PRIVATE roller_module1 brannoch_options)
    add_test(NAME roller_${name}_corpus
             COMMAND roller_${name}_replay ${CMAKE_CURRENT_SOURCE_DIR}/corpus/roller_${name})
    set_tests_properties(roller_${name}_corpus PROPERTIES LABELS unit)
endforeach()

if(BRANNOCH_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        message(FATAL_ERROR "BRANNOCH_FUZZ needs clang (configure with -DCMAKE_CXX_COMPILER=clang++)")
    endif()
    set(roller_fuzz_flags -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all
                          -fno-omit-frame-pointer)
    add_library(roller_module1_fuzzing STATIC ${PROJECT_SOURCE_DIR}/BrannochRoller/Module1.cpp)
    target_include_directories(roller_module1_fuzzing PUBLIC ${PROJECT_SOURCE_DIR}/BrannochRoller)
    target_compile_options(roller_module1_fuzzing PUBLIC ${roller_fuzz_flags})
    target_link_libraries(roller_module1_fuzzing PUBLIC brannoch_options)
    foreach(name IN LISTS ROLLER_FUZZ_TARGETS)
        add_executable(roller_${name}_fuzz roller_${name}.cpp)
        target_include_directories(roller_${name}_fuzz PRIVATE ${PROJECT_SOURCE_DIR}/tests/BrannochRoller)
        target_link_libraries(roller_${name}_fuzz PRIVATE roller_module1_fuzzing)
        target_link_options(roller_${name}_fuzz PRIVATE -fsanitize=fuzzer,address,undefined)
    endforeach()
endif()
