#pragma once

#include "shell/command_line.h"

namespace qv {

// The drawing the commands without a window do through this layer: the
// printouts into PDF files by the program's own printer, the graphs drawn as
// the graph window draws them, written as metafiles, bitmaps or PNG images,
// or printed into a PDF file.
CommandDrawing QtCommandDrawing();

}  // namespace qv
