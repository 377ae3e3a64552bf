// A mesh read as bytes and back: how a read done in a child process reaches the parent. Both
// ends are the same program, so values go in the machine's own layout; what comes back is
// checked as a file would be, since a child that went wrong may have written anything.
#pragma once

#include "MeshReader.h"

#include <optional>
#include <string>
#include <string_view>

std::string PackMeshResult(const MeshReadResult& result);
// The result packed, its mesh finished; nothing when the bytes are not one whole answer whose
// elements and boundaries name only its nodes.
std::optional<MeshReadResult> UnpackMeshResult(std::string_view bytes);
