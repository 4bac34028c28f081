# Native (Linux) build: the portable core with its unit tests, benchmarks and
# fuzz targets. The core must not see <windows.h>: it is not on this system.
option(VORREL_SANITIZE "Build with AddressSanitizer and UBSan" ON)
option(VORREL_FUZZ "Build the libFuzzer targets (clang)" OFF)
option(VORREL_BENCH "Build the benchmarks" OFF)

add_compile_options(-Wall -Wextra)
if(VORREL_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

if(VORREL_FUZZ)
  # Coverage feedback from every library the targets call, not only from
  # the targets' own files: without it the fuzzer mutates blind.
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

find_package(Threads REQUIRED)
vorrel_layer_libraries(SOURCES ${CORE_SOURCES} ${NATIVE_SOURCES} LINK Threads::Threads)

if(VORREL_FUZZ)
  file(GLOB FUZZ_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/fuzz/*_fuzz.cpp)
  # The fake window system and virtual clock of the unit tests, so a target
  # can replay input into windows without a display.
  add_library(vorrel_fuzz_fakes STATIC ${PROJECT_SOURCE_DIR}/tests/unit/fake_window_system.cpp)
  target_include_directories(vorrel_fuzz_fakes PUBLIC ${PROJECT_SOURCE_DIR}/tests/unit)
  target_link_libraries(vorrel_fuzz_fakes PUBLIC vorrel_layers)
  foreach(src ${FUZZ_SOURCES})
    get_filename_component(name ${src} NAME_WE)
    add_executable(${name} ${src})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_libraries(${name} PRIVATE vorrel_layers vorrel_fuzz_fakes)
  endforeach()
  return()
endif()

if(VORREL_BENCH)
  find_package(benchmark REQUIRED)
  file(GLOB BENCH_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/bench/*_bench.cpp)
  add_executable(vorrel_bench ${BENCH_SOURCES})
  target_link_libraries(vorrel_bench PRIVATE vorrel_layers benchmark::benchmark_main)
  find_package(OpenCV QUIET COMPONENTS core imgproc)
  if(OpenCV_FOUND)
    target_compile_definitions(vorrel_bench PRIVATE VORREL_HAVE_OPENCV=1)
    target_include_directories(vorrel_bench PRIVATE ${OpenCV_INCLUDE_DIRS})
    target_link_libraries(vorrel_bench PRIVATE ${OpenCV_LIBS})
  endif()
  return()
endif()

enable_testing()
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  # The 32-bit build (-m32): GoogleTest from Debian's source package,
  # compiled with the same flags, since the system's libraries are 64-bit.
  set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  set(GTEST_MAIN_TARGET gtest_main)
  # Listed when ctest runs, not after the build: the build must succeed
  # where this machine cannot run 32-bit programs (./x test then skips them).
  set(DISCOVERY_MODE PRE_TEST)
else()
  find_package(GTest REQUIRED)
  set(GTEST_MAIN_TARGET GTest::gtest_main)
  set(DISCOVERY_MODE POST_BUILD)
endif()
file(GLOB UNIT_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/unit/*.cpp)
add_executable(vorrel_unit_tests ${UNIT_SOURCES})
target_include_directories(vorrel_unit_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests/shared)
target_link_libraries(vorrel_unit_tests PRIVATE vorrel_layers ${GTEST_MAIN_TARGET})
target_compile_definitions(vorrel_unit_tests PRIVATE VORREL_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data"
                                                   VORREL_SOURCE_ROOT="${PROJECT_SOURCE_DIR}")
include(GoogleTest)
gtest_discover_tests(vorrel_unit_tests DISCOVERY_MODE ${DISCOVERY_MODE} DISCOVERY_TIMEOUT 120)

# The scripts of ./x test, on small logs and repositories of their own.
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  add_test(NAME Tools.RetriedTestsAreNamed COMMAND sh ${PROJECT_SOURCE_DIR}/tests/tools/retried_tests_test.sh)
  add_test(NAME Tools.FormatCheckNamesEachChangedLineOutOfStyle
           COMMAND sh ${PROJECT_SOURCE_DIR}/tests/tools/format_check_test.sh)
  set_tests_properties(Tools.FormatCheckNamesEachChangedLineOutOfStyle PROPERTIES SKIP_RETURN_CODE 77)
  add_test(NAME Tools.GuideTermsNameWhatOnlyOneGuideHas COMMAND sh ${PROJECT_SOURCE_DIR}/tests/tools/guide_terms_test.sh)
endif()
