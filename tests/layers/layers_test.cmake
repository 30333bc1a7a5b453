# cmake -DCHECK=<layers.cmake> -DWORK=<scratch folder> -P layers_test.cmake
#
# Builds small source trees and runs the floor check over each: a tree that
# keeps the floors passes, each way of breaking them fails and is named.

cmake_minimum_required(VERSION 3.25)

function(run_case name expect_ok expect_text)
  set(root ${WORK}/${name})
  file(REMOVE_RECURSE ${root})
  foreach(pair IN LISTS ARGN)
    string(REPLACE "=" ";" parts "${pair}")
    list(GET parts 0 path)
    list(GET parts 1 include)
    file(WRITE ${root}/${path} "#include \"${include}\"\n")
  endforeach()
  set(uses)
  if(DEFINED CASE_USES)
    set(uses "-DUSES=${CASE_USES}")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${root} ${uses} -P ${CHECK}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(expect_ok AND NOT rc EQUAL 0)
    message(FATAL_ERROR "${name}: a tree that keeps the floors was refused:\n${err}")
  endif()
  if(NOT expect_ok)
    if(rc EQUAL 0)
      message(FATAL_ERROR "${name}: the check passed a tree that breaks the floors")
    endif()
    string(FIND "${err}" "${expect_text}" at)
    if(at LESS 0)
      message(FATAL_ERROR "${name}: expected \"${expect_text}\" in:\n${err}")
    endif()
  endif()
endfunction()

run_case(downward TRUE ""
  "model/a.h=model/b.h" "program/c.h=model/a.h" "schedule/d.cpp=program/c.h"
  "people/e.cpp=schedule/d.h" "people/Win.cpp=program/Widget.h" "shell/f.cpp=people/e.h"
  "shell/main.cpp=shell/Window.h")
run_case(model_reaches_up FALSE "model/a.cpp includes shell/commands.h"
  "model/a.cpp=shell/commands.h")
run_case(seam_knows_subsystem FALSE "program/c.cpp includes schedule/d.h"
  "program/c.cpp=schedule/d.h")
run_case(window_calls_shell FALSE "schedule/Win.cpp includes shell/commands.h"
  "schedule/Win.cpp=shell/commands.h")
run_case(core_includes_window FALSE "is core code and includes people/EditEmp.h"
  "schedule/d.cpp=people/EditEmp.h")
run_case(circle FALSE "include one another in a circle"
  "schedule/d.cpp=people/e.h" "people/e.cpp=reports/r.h" "reports/r.cpp=schedule/d.h")

# With the subsystems' uses declared, an include of one not declared fails,
# a window may use what only the windows declare, and the core may not.
set(CASE_USES "schedule==|people=schedule=|graphs=schedule=reports|reports==")
run_case(declared_uses TRUE ""
  "people/e.cpp=schedule/d.h" "graphs/Win.cpp=reports/Printer.h" "graphs/g.cpp=schedule/d.h")
run_case(undeclared_use FALSE "people/e.cpp includes reports/r.h, but CMakeLists.txt does not declare that people's core uses reports"
  "people/e.cpp=reports/r.h")
run_case(window_use_in_core FALSE "graphs/g.cpp includes reports/r.h"
  "graphs/g.cpp=reports/r.h")
unset(CASE_USES)
