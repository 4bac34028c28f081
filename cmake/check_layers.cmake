# Run by the build (cmake -DVORREL_SOURCE_DIR=... -P cmake/check_layers.cmake)
# before it compiles anything: fails, naming each file and line, when a file
# of src/
# - includes a file of a layer its own layer may not use (cmake/layers.cmake),
#   or a file of src/ that lies in no layer;
# - is portable (no _win32 in its name) and includes <windows.h>, another
#   header of the Windows SDK, or a _win32 header: such a file builds only
#   for Windows, and so carries the suffix.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/layers.cmake)

# Headers of the Windows SDK that the program's Windows side includes.
set(windows_headers windows winuser winver commctrl commdlg shellapi shlobj shlguid shldisp shobjidl exdisp
                    servprov wininet wincodec timeapi mmsystem psapi objbase ole2 oleauto io)
list(JOIN windows_headers "|" windows_pattern)

file(GLOB_RECURSE files RELATIVE ${VORREL_SOURCE_DIR}/src ${VORREL_SOURCE_DIR}/src/*.h ${VORREL_SOURCE_DIR}/src/*.cpp)
list(SORT files)
set(problems "")
foreach(file IN LISTS files)
  vorrel_layer_of(${file} layer)
  if(NOT layer)
    string(APPEND problems "src/${file}: lies in no layer of cmake/layers.cmake\n")
    continue()
  endif()
  vorrel_layers_below(${layer} allowed)
  list(JOIN allowed " " allowed_text)
  if(NOT allowed_text)
    set(allowed_text "none")
  endif()
  string(REGEX MATCH "_win32\\.(h|cpp)$" windows_only "${file}")

  file(READ ${VORREL_SOURCE_DIR}/src/${file} content)
  string(REGEX MATCHALL "(^|\n)[ \t]*#[ \t]*include[ \t]*[<\"][^>\"\n]*[>\"]" includes "${content}")
  foreach(include IN LISTS includes)
    string(REGEX REPLACE "^\n" "" include "${include}")
    # The line number: the newlines before the include's first occurrence.
    string(FIND "${content}" "${include}" at)
    string(SUBSTRING "${content}" 0 ${at} before)
    string(REGEX MATCHALL "\n" newlines "${before}")
    list(LENGTH newlines line)
    math(EXPR line "${line} + 1")
    string(STRIP "${include}" shown)
    set(where "src/${file}:${line}: ${shown}")

    string(REGEX MATCH "[<\"]([^>\"]*)[>\"]" _ "${include}")
    set(path "${CMAKE_MATCH_1}")
    if(include MATCHES "<")
      if(NOT windows_only AND path MATCHES "^(${windows_pattern})\\.h$")
        string(APPEND problems "${where}\n    src/${file} is portable: a file that includes <${path}> is named *_win32.h or *_win32.cpp\n")
      endif()
      continue()
    endif()
    if(NOT windows_only AND path MATCHES "_win32\\.h$")
      string(APPEND problems "${where}\n    src/${file} is portable: a file that includes a _win32 header is named *_win32.h or *_win32.cpp\n")
    endif()
    if(NOT EXISTS ${VORREL_SOURCE_DIR}/src/${path})
      continue()  # not a file of src/ (a generated header, a test's own)
    endif()
    vorrel_layer_of(${path} included_layer)
    if(NOT included_layer)
      string(APPEND problems "${where}\n    src/${path} lies in no layer of cmake/layers.cmake\n")
    elseif(NOT included_layer STREQUAL layer AND NOT included_layer IN_LIST allowed)
      string(APPEND problems
             "${where}\n    ${layer} may not use ${included_layer}: it uses only ${allowed_text} (cmake/layers.cmake)\n")
    endif()
  endforeach()
endforeach()

if(problems)
  message(FATAL_ERROR "Includes that run the wrong way:\n${problems}")
endif()
