# Windows build (MinGW-w64 cross compiler): the two programs, the probe window
# program and the Windows-side tests, which ctest runs under Wine.
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
enable_language(RC)
add_compile_options(-Wall -Wextra -Wno-restrict)  # GCC 12 false positive (PR 105329)
add_compile_definitions(UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0A00)
# One static exe: no libgcc, libstdc++ or winpthread DLL beside it.
add_link_options(-static -static-libgcc -static-libstdc++)

set(WIN_SYSTEM_LIBS user32 gdi32 kernel32 advapi32 shell32 comctl32 comdlg32 ole32 oleaut32 uuid windowscodecs wininet winmm synchronization oleacc)

vorrel_layer_libraries(SOURCES ${CORE_SOURCES} ${WIN32_SOURCES} LINK ${WIN_SYSTEM_LIBS})

# Addresses of the info document and the tutorial page, fixed at build time.
# The defaults are placeholders under ".invalid", which never resolves: a
# build meant for users sets the real ones. VORREL_INFO_URL and
# VORREL_TUTORIAL_URL in the environment override them at run time.
set(InfoDocumentUrl "http://info.vorrel.invalid/vorrel-info.txt" CACHE STRING "Address of the info document (plain HTTP)")
set(TutorialPageUrl "http://info.vorrel.invalid/tutorial.html" CACHE STRING "Address of the video tutorial page")
set_property(SOURCE ${PROJECT_SOURCE_DIR}/src/shell/info_document_win32.cpp APPEND PROPERTY COMPILE_DEFINITIONS
             "VORREL_INFO_DOCUMENT_URL=\"${InfoDocumentUrl}\"" "VORREL_TUTORIAL_PAGE_URL=\"${TutorialPageUrl}\"")

# The resource script names these files; a changed picture builds it again.
set_property(SOURCE ${PROJECT_SOURCE_DIR}/src/app/vorrel.rc APPEND PROPERTY OBJECT_DEPENDS
             ${PROJECT_SOURCE_DIR}/src/app/vorrel.ico ${PROJECT_SOURCE_DIR}/src/app/crosshair.cur
             ${PROJECT_SOURCE_DIR}/src/app/vorrel.manifest)

add_executable(vorrel WIN32 ${PROJECT_SOURCE_DIR}/src/app/vorrel_main_win32.cpp
                            ${PROJECT_SOURCE_DIR}/src/app/vorrel.rc)
target_link_libraries(vorrel PRIVATE vorrel_app)
target_link_options(vorrel PRIVATE -municode)

add_executable(vorrel-cli ${PROJECT_SOURCE_DIR}/src/cli/vorrel_cli_main_win32.cpp
                          ${PROJECT_SOURCE_DIR}/src/cli/vorrel_cli.rc)
target_link_libraries(vorrel-cli PRIVATE vorrel_cli)
target_link_options(vorrel-cli PRIVATE -municode)

file(GLOB PROBE_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/probe/*.cpp)
add_executable(probe WIN32 ${PROBE_SOURCES})
target_link_libraries(probe PRIVATE ${WIN_SYSTEM_LIBS})
target_link_options(probe PRIVATE -municode)

# Drives a running vorrel.exe for ./x screenshots.
add_executable(screenshot-driver ${PROJECT_SOURCE_DIR}/tests/screenshots/driver_main_win32.cpp)
target_include_directories(screenshot-driver PRIVATE ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(screenshot-driver PRIVATE ${WIN_SYSTEM_LIBS})
target_link_options(screenshot-driver PRIVATE -municode)

file(GLOB DEMO_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/demo/*.cpp)
if(DEMO_SOURCES)
  add_executable(demo-target WIN32 ${DEMO_SOURCES})
  target_link_libraries(demo-target PRIVATE ${WIN_SYSTEM_LIBS})
  target_link_options(demo-target PRIVATE -municode)
endif()

# GoogleTest from Debian's source package, compiled with this cross compiler.
set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

enable_testing()
file(GLOB WIN_TEST_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/win/*.cpp)
# With the program's resources: its manifest (common controls 6, DPI
# awareness), icon and cursor, so the main window is tested as users see it.
add_executable(vorrel_win_tests ${WIN_TEST_SOURCES} ${PROJECT_SOURCE_DIR}/src/app/vorrel.rc)
target_include_directories(vorrel_win_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests/probe ${PROJECT_SOURCE_DIR}/tests/shared ${PROJECT_SOURCE_DIR}/bench/win)  # bench/win: the soak's checks
target_link_libraries(vorrel_win_tests PRIVATE vorrel_layers gtest_main ws2_32 version)  # ws2_32: the loopback HTTP server; version: reading the exes' version resources
target_compile_definitions(vorrel_win_tests PRIVATE VORREL_TEST_DATA="tests/data")
add_dependencies(vorrel_win_tests probe vorrel-cli vorrel)
# Each test binary runs under Wine (CMAKE_CROSSCOMPILING_EMULATOR); the
# harness (tools/wine-session) provides display, prefix and locale.
include(GoogleTest)
gtest_discover_tests(vorrel_win_tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
                     WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} PROPERTIES TIMEOUT 300)

# Ctrl+C in the runner, delivered as a terminal does: SIGINT from the Linux
# side, which Wine turns into the console's Ctrl+C (a Windows program cannot
# send it to another process under Wine). The harness puts `wine` on PATH.
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(CLI_TEST_LOADER wine)
else()
  set(CLI_TEST_LOADER wine32)
endif()
foreach(case OneInterruptEndsACountedRunAfterThePass TwoInterruptsEndAtOnceAndReleaseHeldKeysAndButtons
             TwentyInterruptedEndlessRunsEachEndCleanly)
  add_test(NAME CliInterrupt.${case}
           COMMAND bash ${PROJECT_SOURCE_DIR}/tests/win/cli_interrupt_test.sh ${case} ${CMAKE_BINARY_DIR}
                   ${CLI_TEST_LOADER})
  set_tests_properties(CliInterrupt.${case} PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300)
endforeach()

# The runner's text in a console (a terminal, which Wine makes its
# console) and redirected to a file.
add_test(NAME CliConsole.ChineseShowsInAConsoleAndIsCodePage936InAFile
         COMMAND bash ${PROJECT_SOURCE_DIR}/tests/win/cli_console_test.sh ${CMAKE_BINARY_DIR} ${CLI_TEST_LOADER})
set_tests_properties(CliConsole.ChineseShowsInAConsoleAndIsCodePage936InAFile PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300)

# `./x demo`: every demo window shows what every line of its script did.
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  add_test(NAME Demo.EveryWindowShowsWhatEveryLineOfTheScriptDid
           COMMAND bash ${PROJECT_SOURCE_DIR}/tests/win/demo_test.sh ${CMAKE_BINARY_DIR})
  set_tests_properties(Demo.EveryWindowShowsWhatEveryLineOfTheScriptDid PROPERTIES
                       WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} SKIP_RETURN_CODE 77 TIMEOUT 300)
endif()

# Synchronising from a leading Notepad into two others. Not inside the
# virtual desktop: there Wine gives the X keyboard focus to any window whose
# thread sets the focus, so a click passed on to a follower's edit box takes
# the user's typing away from the leader (an unmanaged window's SetFocus).
# Before the virtual desktop's test: a virtual desktop that ended leaves the
# display's keyboard focus on no window, and typing then reaches no program.
# In the 64-bit suite only: in the 32-bit one the shards put it after the
# virtual desktop's test, whose end leaves the display's keyboard focus on
# no window, and xdotool's typing then reaches no program at all.
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  add_test(NAME WinePrograms.SyncTypingIntoNotepadReachesTwoOtherNotepads
           COMMAND bash ${PROJECT_SOURCE_DIR}/tests/win/detached_output_test.sh ${CMAKE_BINARY_DIR}
                   ${CLI_TEST_LOADER} SyncNotepad.DISABLED_TypingIntoALeadingNotepadAppearsInTwoOthers)
  set_tests_properties(WinePrograms.SyncTypingIntoNotepadReachesTwoOtherNotepads PROPERTIES SKIP_RETURN_CODE 77
                       TIMEOUT 300 WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
endif()

# The program's recorder inside Wine's virtual desktop, which is how users
# get title bars and a taskbar under Wine: typing reaches Notepad and WordPad
# there too while it is recorded.
add_test(NAME VirtualDesktop.RecorderTypingReachesNotepadAndWordPad
         COMMAND bash ${PROJECT_SOURCE_DIR}/tests/win/virtual_desktop_test.sh ${CMAKE_BINARY_DIR}
                 ${CLI_TEST_LOADER} RecorderWindowTest.DISABLED_TypingIntoNotepadAndWordPad*)
set_tests_properties(VirtualDesktop.RecorderTypingReachesNotepadAndWordPad PROPERTIES SKIP_RETURN_CODE 77
                     TIMEOUT 300 WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})


# The settings file on a system whose code page is not 936: the same test
# binary under an English locale (Wine takes the code page from it).
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  add_test(NAME SettingsInAnEnglishLocale
           COMMAND env LANG=en_US.UTF-8 LC_ALL=en_US.UTF-8 VORREL_EXPECT_FOREIGN_CODE_PAGE=1
                   wine $<TARGET_FILE:vorrel_win_tests>
                   --gtest_filter=MainWindowHotkeys.TheHotkeysSurviveARestartWhateverTheSystemCodePage)
  set_tests_properties(SettingsInAnEnglishLocale PROPERTIES WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} TIMEOUT 300)
endif()

# Benchmarks that need real windows and threads: Windows programs that
# drive the probe, run under Wine by ./x bench.
function(add_wine_benchmark name source)
  add_executable(${name} ${PROJECT_SOURCE_DIR}/bench/win/${source}
                         ${PROJECT_SOURCE_DIR}/tests/win/probe_process.cpp
                         ${PROJECT_SOURCE_DIR}/tests/win/cli_process.cpp)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/win ${PROJECT_SOURCE_DIR}/tests/probe
                                             ${PROJECT_SOURCE_DIR}/tests/shared)
  target_link_libraries(${name} PRIVATE vorrel_layers)
  target_link_options(${name} PRIVATE -municode)
  add_dependencies(${name} probe)
endfunction()
# Input pacing: clicks into the probe, the gaps as they arrive.
add_wine_benchmark(click-timing click_timing_main_win32.cpp)
# 88 real workers of an endless run while they wait: CPU and wait precision.
add_wine_benchmark(worker-cpu worker_cpu_main_win32.cpp)
# The main window's answers while 88 workers run.
add_wine_benchmark(ui-latency ui_latency_main_win32.cpp)
# One find-image call into a 1280x1024 window against the bare capture.
add_wine_benchmark(find-image find_image_main_win32.cpp)
# Many workers in a find-image time-out loop (template absent): processor time.
add_wine_benchmark(find-image-loop find_image_loop_main_win32.cpp)
# Waiting workers reacting to a mark in 88 windows: from its showing to the click.
add_wine_benchmark(reaction reaction_main_win32.cpp)
# Peak memory of the runner with a 2 MiB script into 1 and into 8 windows,
# and (--scale) its private bytes with 88 workers running find-image.
add_wine_benchmark(run-memory run_memory_main_win32.cpp)
# The time the recorder's low-level hook procedures take per input.
add_wine_benchmark(hook-time hook_time_main_win32.cpp)
# Synchronising: from the hook's call to the post in the last of 88 followers.
add_wine_benchmark(sync-latency sync_latency_main_win32.cpp)

# The soak (./x soak): a target program of many windows, each on a thread of
# its own, and the driver that runs the program or the runner against it for
# minutes, samples it and checks what the windows received.
add_executable(soak-target WIN32 ${PROJECT_SOURCE_DIR}/bench/win/soak_target_main_win32.cpp)
target_include_directories(soak-target PRIVATE ${PROJECT_SOURCE_DIR}/tests/probe)
target_link_libraries(soak-target PRIVATE ${WIN_SYSTEM_LIBS})
target_link_options(soak-target PRIVATE -municode)
add_executable(soak ${PROJECT_SOURCE_DIR}/bench/win/soak_main_win32.cpp)
target_include_directories(soak PRIVATE ${PROJECT_SOURCE_DIR}/tests/win ${PROJECT_SOURCE_DIR}/tests/probe)
target_link_libraries(soak PRIVATE vorrel_layers psapi ntdll)
target_link_options(soak PRIVATE -municode)
add_dependencies(soak soak-target vorrel vorrel-cli)
