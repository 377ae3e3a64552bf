// Resident memory of this process, from /proc (Linux), for the benchmarks' peak figures.
#pragma once

#include <malloc.h>

#include <fstream>
#include <string>
#include <string_view>

// In MB: now ("VmRSS:"), or the peak since ResetPeakMemory ("VmHWM:").
inline double ResidentMB(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.starts_with(field))
            return std::stod(line.substr(std::string_view(field).size())) / 1024.0;
    return 0.0;
}

// Free memory goes back to the system and the peak starts again from what is resident now.
inline void ResetPeakMemory() {
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
}
