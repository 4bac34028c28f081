# The layers of src/, lowest first, and the layers each one uses. A file
# belongs to the layer whose folder its path begins with (src/automation/image
# is in automation); a layer may include its own files and those of the
# layers it uses, directly or through them, and nothing else. Layers that
# use neither of each other (the editors, the hotkeys and the help window)
# stand side by side. A script's lines are parsed once into actions that
# carry what the automation layer searches with (a prepared colour
# pattern), so script stands on automation.
#
# The build makes one library of each layer, linked to the libraries of the
# layers it uses (vorrel_layer_libraries below), and before it compiles
# anything cmake/check_layers.cmake refuses an include that runs the wrong
# way, naming the file and line.
set(VORREL_LAYERS
    base
    automation
    script
    targets
    recorder
    sync
    engine
    shell
    ui/kit
    ui/editors ui/hotkeys ui/help
    ui/recorder
    ui/main_window
    app cli)

set(VORREL_LAYER_USES_base "")
set(VORREL_LAYER_USES_script automation)
set(VORREL_LAYER_USES_automation base)
set(VORREL_LAYER_USES_targets script)
set(VORREL_LAYER_USES_recorder targets)
# Synchronising reads the recorder's hooks and drives windows as runs do.
set(VORREL_LAYER_USES_sync recorder)
set(VORREL_LAYER_USES_engine recorder)
set(VORREL_LAYER_USES_shell engine)
# The window kit uses nothing else of ui/; the editors never use the main
# window; the main window uses all of ui/.
set(VORREL_LAYER_USES_ui/kit shell)
set(VORREL_LAYER_USES_ui/editors ui/kit)
set(VORREL_LAYER_USES_ui/hotkeys ui/kit)
set(VORREL_LAYER_USES_ui/help ui/kit)
set(VORREL_LAYER_USES_ui/recorder ui/editors)
set(VORREL_LAYER_USES_ui/main_window ui/recorder ui/hotkeys ui/help sync)
# The program's entry owns the main window. The runner is a console
# program: it uses no window code.
set(VORREL_LAYER_USES_app ui/main_window)
set(VORREL_LAYER_USES_cli shell sync)

# The layer of `path` (relative to src/) into `out`; empty when none holds it.
function(vorrel_layer_of path out)
  set(found "")
  foreach(layer IN LISTS VORREL_LAYERS)
    string(LENGTH "${layer}/" length)
    string(SUBSTRING "${path}" 0 ${length} head)
    if(head STREQUAL "${layer}/")
      set(found ${layer})
    endif()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

# Every layer `layer` may use, directly or through another, into `out`.
function(vorrel_layers_below layer out)
  set(below "")
  set(todo ${VORREL_LAYER_USES_${layer}})
  while(todo)
    list(POP_FRONT todo next)
    if(NOT next IN_LIST below)
      list(APPEND below ${next})
      list(APPEND todo ${VORREL_LAYER_USES_${next}})
    endif()
  endwhile()
  set(${out} "${below}" PARENT_SCOPE)
endfunction()

function(vorrel_layer_target layer out)
  string(REPLACE "/" "_" name "vorrel_${layer}")
  set(${out} ${name} PARENT_SCOPE)
endfunction()

# One static library per layer from `sources` (absolute paths under src/),
# each linked to the libraries of the layers it uses, and vorrel_layers, the
# interface library of all of them, for the tests, benchmarks and fuzz
# targets. A layer without sources for this platform (the program's entry
# on Linux) is an interface library. Every library waits for the layer check.
function(vorrel_layer_libraries)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINK" ${ARGN})
  file(GLOB_RECURSE checked CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/*.h ${PROJECT_SOURCE_DIR}/src/*.cpp)
  set(stamp ${CMAKE_BINARY_DIR}/layers-checked.stamp)
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DVORREL_SOURCE_DIR=${PROJECT_SOURCE_DIR} -P ${PROJECT_SOURCE_DIR}/cmake/check_layers.cmake
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${checked} ${PROJECT_SOURCE_DIR}/cmake/check_layers.cmake ${PROJECT_SOURCE_DIR}/cmake/layers.cmake
    COMMENT "Checking that every include in src/ runs down the layers"
    VERBATIM)
  add_custom_target(vorrel_layer_check DEPENDS ${stamp})

  foreach(source IN LISTS ARG_SOURCES)
    file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR}/src ${source})
    vorrel_layer_of(${relative} layer)
    if(NOT layer)
      message(FATAL_ERROR "src/${relative} lies in no layer: put it in one, or add its folder to cmake/layers.cmake")
    endif()
    list(APPEND sources_${layer} ${source})
  endforeach()

  add_library(vorrel_layers INTERFACE)
  target_include_directories(vorrel_layers INTERFACE ${PROJECT_SOURCE_DIR}/src)
  foreach(layer IN LISTS VORREL_LAYERS)
    vorrel_layer_target(${layer} target)
    set(uses "")
    foreach(used IN LISTS VORREL_LAYER_USES_${layer})
      vorrel_layer_target(${used} used_target)
      list(APPEND uses ${used_target})
    endforeach()
    if(sources_${layer})
      add_library(${target} STATIC ${sources_${layer}})
      target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
      target_link_libraries(${target} PUBLIC ${uses} ${ARG_LINK})
      add_dependencies(${target} vorrel_layer_check)
    else()
      add_library(${target} INTERFACE)
      target_link_libraries(${target} INTERFACE ${uses})
    endif()
    target_link_libraries(vorrel_layers INTERFACE ${target})
  endforeach()
endfunction()
