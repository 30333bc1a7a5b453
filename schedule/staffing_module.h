#pragma once

#include "schedule/staffing_master.h"

#include <string>

namespace qv::staffing {

// The solver module: the master problem over COIN-OR, built as a library of
// its own and loaded at the first solve, so that starting the program maps
// none of COIN-OR and the numerical libraries behind it.
struct SolverModule {
    NewMaster newMaster = nullptr;
    // Why there is none: the module's file and the system's reason.
    std::string problem;
};

// The module named by path; with no path, the one beside the running
// program, else the one this build made.
SolverModule LoadSolverModule(const std::string& path);

}  // namespace qv::staffing
