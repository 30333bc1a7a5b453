# cmake -DROOT=<source folder> -P layers.cmake
#
# Fails when an include of the program's folders points up a floor:
#   0 model      the tables and the stored forms
#   1 program    the seams and the platform layer
#   2 schedule, people, reports, graphs, settings, setup   the subsystems
#   3 shell      start-up, the main window, the commands and menus
# A folder may include its own floor and those below it; subsystems may
# include one another, but never in a circle. A core file (lower-case name)
# never includes a window or widget file (upper-case name); main.cpp, which
# wires a program together, is neither.

cmake_minimum_required(VERSION 3.25)

if(NOT ROOT)
  message(FATAL_ERROR "layers.cmake: ROOT is not set")
endif()

set(floor_model 0)
set(floor_program 1)
set(subsystems schedule people reports graphs settings setup)
foreach(s IN LISTS subsystems)
  set(floor_${s} 2)
endforeach()
set(floor_shell 3)
set(folders model program ${subsystems} shell)

# USES (optional): "name=core uses=windows' uses besides|...", the subsystems
# each one's libraries link; an include of another subsystem must be named
# there, the core's in the first list, a window's in either.
if(DEFINED USES)
  string(REPLACE "|" ";" declared "${USES}")
  foreach(entry IN LISTS declared)
    string(REPLACE "=" ";" parts "${entry}")
    list(GET parts 0 name)
    list(GET parts 1 core_uses)
    list(GET parts 2 window_uses)
    string(REPLACE "," ";" core_uses "${core_uses}")
    string(REPLACE "," ";" window_uses "${window_uses}")
    set(uses_core_${name} ${core_uses})
    set(uses_windows_${name} ${core_uses} ${window_uses})
    set(declared_${name} TRUE)
  endforeach()
endif()

set(problems)
foreach(folder IN LISTS folders)
  set(edges_${folder})
  file(GLOB files ${ROOT}/${folder}/*.h ${ROOT}/${folder}/*.cpp)
  foreach(file IN LISTS files)
    get_filename_component(name ${file} NAME)
    string(REGEX MATCH "^[a-z]" core "${name}")
    if(name STREQUAL "main.cpp")
      set(core "")  # a program's entry point wires the windows up
    endif()
    file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+\"")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[^\"]*\"([^\"]+)\".*$" "\\1" target "${line}")
      if(NOT target MATCHES "^([a-z]+)/([^/]+)$")
        continue()
      endif()
      set(to ${CMAKE_MATCH_1})
      set(to_name ${CMAKE_MATCH_2})
      if(NOT DEFINED floor_${to})
        continue()
      endif()
      if(floor_${to} GREATER floor_${folder})
        list(APPEND problems "${folder}/${name} includes ${target}, a floor above its own")
      elseif(floor_${to} EQUAL 2 AND floor_${folder} EQUAL 2 AND NOT to STREQUAL folder)
        list(APPEND edges_${folder} ${to})
        if(core)
          set(kind core)
          set(does "core uses")
        else()
          set(kind windows)
          set(does "windows use")
        endif()
        if(declared_${folder} AND NOT to IN_LIST uses_${kind}_${folder})
          list(APPEND problems
               "${folder}/${name} includes ${target}, but CMakeLists.txt does not declare that ${folder}'s ${does} ${to}")
        endif()
      endif()
      if(core AND to_name MATCHES "^[A-Z]")
        list(APPEND problems "${folder}/${name} is core code and includes ${target}, a window or widget")
      endif()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES edges_${folder})
endforeach()

# Subsystems that include one another: peel off those that include no
# remaining subsystem; whatever cannot be peeled lies on a circle.
set(left ${subsystems})
set(peeled TRUE)
while(left AND peeled)
  set(peeled FALSE)
  foreach(s IN LISTS left)
    set(open FALSE)
    foreach(to IN LISTS edges_${s})
      if(to IN_LIST left)
        set(open TRUE)
      endif()
    endforeach()
    if(NOT open)
      list(REMOVE_ITEM left ${s})
      set(peeled TRUE)
    endif()
  endforeach()
endwhile()
if(left)
  string(REPLACE ";" ", " circle "${left}")
  list(APPEND problems "the subsystems ${circle} include one another in a circle")
endif()

if(problems)
  list(JOIN problems "\n  " text)
  message(FATAL_ERROR "Includes that break the floors:\n  ${text}")
endif()
